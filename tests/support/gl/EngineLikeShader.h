#pragma once
// The engine-like quad shader (EngineQuadShader.h) as a graphics shader
// object, with its extra parameters bound and the software renderer told to
// draw its batches from their per-vertex attributes.
#include <memory>

#include "stagekit/display/GraphicsShader.h"
#include "support/gl/EngineQuadShader.h"

class EngineLikeShader : public stagekit::display::GraphicsShader {
public:
    std::shared_ptr<stagekit::display::ShaderParameter<double>> alpha, colorMultiplier, colorOffset;
    std::shared_ptr<stagekit::display::ShaderParameter<bool>> hasColorTransform, hasTransform;

    static std::shared_ptr<EngineLikeShader> create() {
        auto s = std::make_shared<EngineLikeShader>();
        s->construct();
        return s;
    }
    void construct() override {
        if (glVertexSource.empty()) glVertexSource = testsupport::engineQuadVertex();
        if (glFragmentSource.empty()) glFragmentSource = testsupport::engineQuadFragment();
        cpuDrawing = stagekit::display::ShaderCpuDrawing::BATCH_ATTRIBUTES;
        GraphicsShader::construct();
        isGenerated = true;
        alpha = parameterAs<double>("alpha");
        colorMultiplier = parameterAs<double>("colorMultiplier");
        colorOffset = parameterAs<double>("colorOffset");
        hasColorTransform = parameterAs<bool>("hasColorTransform");
        hasTransform = parameterAs<bool>("hasTransform");
    }
};
