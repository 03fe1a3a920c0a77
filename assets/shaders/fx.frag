in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform float uHotCore;  // glowing draws whiten where their texture is strongest

out vec4 fragColor;

void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = vColor * t;
    c.rgb += vec3(pow(t.a, 6.0) * uHotCore) * vColor.a;
    fragColor = c;
}
