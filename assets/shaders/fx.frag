in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform float uHotCore;  // glowing draws whiten where their texture is strongest
uniform float uSoftness;       // > 0: fade out over this many units in front of the scene
uniform sampler2D uSceneDepth; // the opaque scene's window depth
uniform vec3 uDepthTerms;      // projection z terms: [2][2], [3][2], [2][3]
uniform vec2 uTargetSize;

out vec4 fragColor;

float ViewDepth(float windowDepth) {
    float ndc = windowDepth * 2.0 - 1.0;
    return uDepthTerms.z * uDepthTerms.y / (uDepthTerms.z * ndc - uDepthTerms.x);
}

void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = vColor * t;
    c.rgb += vec3(pow(t.a, 6.0) * uHotCore) * vColor.a;
    if (uSoftness > 0.0) {
        float scene = ViewDepth(texture(uSceneDepth, gl_FragCoord.xy / uTargetSize).r);
        c.a *= clamp((scene - ViewDepth(gl_FragCoord.z)) / uSoftness, 0.0, 1.0);
    }
    fragColor = c;
}
