in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPos;
uniform int uHasCamera;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;

out vec4 fragColor;

void main() {
    float height;
    float sun = 0.0;
    if (uHasCamera == 1) {
        vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
        vec3 dir = normalize(far.xyz / far.w - uCameraPos);
        height = dir.y;
        float s = max(dot(dir, uSunDir), 0.0);
        sun = pow(s, 400.0) * 0.8 + pow(s, 12.0) * 0.25;
    } else {
        height = vNdc.y * 0.5;
    }
    // The horizon is the bottom colour; above it the gradient, below it a deeper haze.
    vec3 above = mix(uBottom, uTop, smoothstep(0.0, 0.55, height));
    vec3 below = mix(uBottom, uBottom * vec3(0.82, 0.86, 0.95), smoothstep(0.0, -0.5, height));
    vec3 color = height >= 0.0 ? above : below;
    fragColor = vec4(color + sun * uSunColor, 1.0);
}
