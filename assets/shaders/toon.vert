// Mesh bodies, one instanced draw per mesh and shading; colour and toon values per copy.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iParams;  // x: _Brightness, y: _Intensity

uniform mat4 uViewProjection;

out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec2 vParams;

void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    vWorld = world.xyz;
    vColor = iColor;
    vParams = iParams.xy;
    gl_Position = uViewProjection * world;
}
