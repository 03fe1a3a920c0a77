in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec2 vParams;

uniform int uShade;          // 0 toon, 1 unlit, 2 glow
uniform vec3 uLightDir;      // the way light travels
uniform vec3 uLightColor;    // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;           // start, end, strength

out vec4 fragColor;

// Two hard steps: shadow, half light, full light.
float Ramp(float ndl) {
    return 0.7 * smoothstep(-0.03, 0.03, ndl) + 0.3 * smoothstep(0.37, 0.43, ndl);
}

void main() {
    vec3 base = vColor.rgb;
    vec3 color;
    if (uShade == 0) {
        vec3 n = normalize(vNormal);
        float ndl = dot(n, -uLightDir);
        float ramp = Ramp(ndl) * vParams.y;
        vec3 light = uAmbient + (uLightColor - uAmbient) * ramp;
        vec3 toEye = normalize(uCameraPos - vWorld);
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 4.0) * 0.3 * step(0.0, ndl);
        color = base * light * vParams.x + rim * uLightColor * vParams.x;
    } else {
        color = base * vParams.x;
    }
    float dist = length(vWorld - uCameraPos);
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
    if (uShade != 2) color = mix(color, uFogColor, fog);
    fragColor = vec4(color, vColor.a);
}
