/*
 * Checks how many draw calls a series of textured quads turns into. Neighbouring quads with the
 * same texture and equal uniforms share a batch; a change of either, a full batch or a flush
 * starts another. Whole frames are judged by lastDrawCalls after they end, a frame still open by
 * numDraws.
 */
#include "engine/media/draw/draw.h"
#include "engine/media/gfx_fixture.h"

namespace mogu::test {
namespace {

class BatchRendererTest : public GfxTest {
  protected:
    Texture texA{gfx.ctx(), 4, 4};
    Texture texB{gfx.ctx(), 4, 4};

    void quad(Texture* tex, const Uniform& uniform = {}) {
        drawUVQuad(gfx, {.width = 2, .height = 2, .tex = tex, .uniform = uniform});
    }
};

TEST_F(BatchRendererTest, RunsOfOneStateShareADrawCall) {
    frame([&] {
        quad(&texA);
        quad(&texA);
    });
    EXPECT_EQ(gfx.lastDrawCalls(), 1);
}

TEST_F(BatchRendererTest, TextureChangeSplitsTheBatch) {
    frame([&] {
        quad(&texA);
        quad(&texB);
        // Going back to texA does not rejoin its first batch: A, B, A costs three calls.
        quad(&texA);
    });
    EXPECT_EQ(gfx.lastDrawCalls(), 3);
}

TEST_F(BatchRendererTest, UniformsAreComparedByValue) {
    frame([&] {
        quad(&texA, {{"u_t", 1.0}});
        quad(&texA, {{"u_t", 1.0}});
        quad(&texA, {{"u_t", 2.0}});
    });
    EXPECT_EQ(gfx.lastDrawCalls(), 2);
}

TEST_F(BatchRendererTest, QuadBeyondCapacityStartsANewBatch) {
    frame([&] {
        for (int i = 0; i < 2048; ++i)
            quad(&texA);
    });
    EXPECT_EQ(gfx.lastDrawCalls(), 1);
    frame([&] {
        // 2048 quads fill one batch exactly, so the last of these needs a second.
        for (int i = 0; i < 2049; ++i)
            quad(&texA);
    });
    EXPECT_EQ(gfx.lastDrawCalls(), 2);
}

TEST_F(BatchRendererTest, EmptyFlushDrawsNothing) {
    gfx.frameStart();
    gfx.flush();
    EXPECT_EQ(gfx.numDraws(), 0);
    quad(&texA);
    gfx.flush();
    // Nothing is queued by now, so the count stays at 1.
    gfx.flush();
    EXPECT_EQ(gfx.numDraws(), 1);
    // The state stays current: the next quad of the same texture joins a new batch quietly.
    quad(&texA);
    // Ending the frame sends the quad still waiting, which makes the second call.
    gfx.frameEnd();
    EXPECT_EQ(gfx.lastDrawCalls(), 2);
}

} // namespace
} // namespace mogu::test
