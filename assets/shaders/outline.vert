// The outline: back faces of the mesh pushed out along smoothed normals by the width.
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aSmoothNormal;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;   // _OtlColor
layout(location = 9) in vec4 iParams;  // x: _OtlWidth, in world units

uniform mat4 uViewProjection;

out vec4 vColor;

void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = transpose(inverse(mat3(iModel))) * aSmoothNormal;
    float len = length(n);
    if (len > 1e-6) world.xyz += n / len * iParams.x;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
