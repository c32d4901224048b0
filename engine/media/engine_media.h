#pragma once

// The media layer's part of the API record, built on the core's: the renderer, assets, text,
// sound, the camera and drawing. Each section is implemented in its own source file.

#include "engine/core/engine_core.h"
#include "engine/media/assets/asset_store.h"
#include "engine/media/audio/playback.h"
#include "engine/media/draw/draw_opts.h"
#include "engine/media/gfx/shader.h"
#include "engine/media/gfx_canvas.h"
#include "engine/media/sprite/sprite.h"
#include "engine/media/text/formatted_text.h"
#include "engine/media/text/text_comp.h"
#include "engine/media/text/text_options.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mogu {

class AudioState;
class Gfx;

class EngineMedia : public EngineCore {
  public:
    // The media record of the engine an object lives in (every engine is a whole `Engine`).
    static EngineMedia& of(const GameObj& obj) { return static_cast<EngineMedia&>(obj.engine()); }

    // The renderer the draw pass draws through; none before the graphics are set up (the
    // passes then only raise their events).
    Gfx* gfx() const { return gfx_; }
    // Start-up hands over the renderer it made (tests may hand over their own); the draw
    // pass's canvas follows it.
    void setGfx(Gfx* gfx);
    AudioState& audio() { return *audio_; }

    // ---- Assets (engine_assets.cpp) ----
    AssetStore& assets() { return *assets_; }
    std::string loadRoot(std::optional<std::string> path = std::nullopt);
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, const std::string& url,
                                    LoadSpriteOpt opt = {});
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, const ImageData& image,
                                    LoadSpriteOpt opt = {});
    AssetPtr<SoundBuf> loadSound(std::optional<std::string> id, const std::string& url);
    AssetPtr<SoundBuf> loadSound(std::optional<std::string> id, std::vector<uint8_t> bytes);
    AssetPtr<FontData> loadFont(const std::string& id, const std::string& url,
                                FontOptions opt = {});
    AssetPtr<FontData> loadFont(const std::string& id, std::vector<uint8_t> bytes,
                                FontOptions opt = {});
    // Vertex and fragment code spliced into the default shader's templates; an absent part
    // is the default one. Draws name the shader (`shader` of draw options and objects).
    AssetPtr<ShaderData> loadShader(std::optional<std::string> name,
                                    std::optional<std::string> vert = std::nullopt,
                                    std::optional<std::string> frag = std::nullopt);
    double loadProgress() const;
    AssetPtr<SpriteData> getSprite(const std::string& id) const;
    AssetPtr<ShaderData> getShader(const std::string& name) const;
    // The shader (by name) and uniforms of the frame's copy to the window; none copies plainly.
    void setPostShader(std::optional<std::string> name,
                       std::variant<Uniform, std::function<Uniform()>> uniform = Uniform{});
    AssetPtr<SoundBuf> getSound(const std::string& id) const;
    AssetPtr<FontData> getFont(const std::string& id) const;
    // ---- end Assets ----

    // ---- Text, sound and camera (engine_media.cpp) ----
    Fonts& fonts() { return *fonts_; }
    std::shared_ptr<TextComp> text(std::string content, TextCompOptions opt = {});
    void drawText(const TextOptions& opt);
    // Plays a sound by id, its data or its asset; one still loading starts when it arrives.
    Playback play(const SoundSource& source, const PlayOptions& options = {});
    double volume() const;
    double volume(double v);
    Playback burp(const PlayOptions& options = {});
    void shake(double strength = 12);

    // ---- Further loaders (engine_media.cpp) ----
    // Several sprites cut from one picture by a table of rectangles, each registered under its
    // name; the returned asset settles with them.
    AssetPtr<SpriteAtlasData> loadSpriteAtlas(const std::string& url, SpriteAtlasTable table);
    // One sprite whose frames come from several pictures, in order.
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, std::vector<std::string> urls,
                                    LoadSpriteOpt opt = {});
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, std::vector<ImageData> images,
                                    LoadSpriteOpt opt = {});
    // Braced lists of URLs: loadSprite("walk", {"a.png", "b.png"}).
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id,
                                    std::initializer_list<std::string> urls,
                                    LoadSpriteOpt opt = {}) {
        return loadSprite(std::move(id), std::vector<std::string>(urls), std::move(opt));
    }
    // A picture of equal cells, one per character; texts name it as their font.
    AssetPtr<BitmapFontData> loadBitmapFont(std::optional<std::string> id, const std::string& url,
                                            int cellWidth, int cellHeight, BitmapFontOpt opt = {});
    // A JSON document (asJSON of the data) and any value made on a loader thread, in the
    // registry `getAsset` reads.
    AssetPtr<std::any> loadJSON(std::optional<std::string> id, const std::string& url);
    AssetPtr<std::any> load(std::optional<std::string> id, std::function<std::any()> work);
    AssetPtr<BitmapFontData> getBitmapFont(const std::string& id) const;
    AssetPtr<std::any> getAsset(const std::string& id) const;
    // ---- end Further loaders ----

    // ---- Camera and drawing (engine_draw.cpp) ----
    // Before the graphics exist the camera reads as centred and unscaled, the surface as its
    // logical size, and draws and the transform stack do nothing.
    // The graphics state's size: the viewport's inside drawUnscaled.
    double width() const;
    double height() const;
    void setBackground(const Color& c, double alpha = 1);
    std::optional<Color> getBackground() const;
    // Only pushTransform saves; the other push* change the current transform.
    void pushTransform();
    void popTransform();
    void pushTranslate(Vec2 t);
    void pushTranslate(double x, double y) { pushTranslate(Vec2{x, y}); }
    void pushScale(Vec2 s);
    void pushScale(double s) { pushScale(Vec2{s, s}); }
    void pushScale(double x, double y) { pushScale(Vec2{x, y}); }
    void pushRotate(double angle);
    void pushMatrix(const Mat4& m);
    Vec2 camPos() const;
    Vec2 camPos(Vec2 p);
    Vec2 camPos(double x, double y) { return camPos(Vec2{x, y}); }
    Vec2 camScale() const;
    Vec2 camScale(Vec2 s);
    Vec2 camScale(double s) { return camScale(Vec2{s, s}); }
    double camRot() const;
    double camRot(double angle);
    Vec2 toScreen(Vec2 p) const;
    Vec2 toWorld(Vec2 p) const;
    // For onDraw handlers: each draws in the current transform (the object's, in its draw).
    void drawRect(const RectOpts& opt);
    void drawCircle(const CircleOpts& opt);
    void drawEllipse(const EllipseOpts& opt);
    void drawLine(const LineOpts& opt);
    void drawLines(const LinesOpts& opt);
    void drawTriangle(const TriangleOpts& opt);
    void drawPolygon(const PolygonOpts& opt);
    void drawUVQuad(const UVQuadOpts& opt);
    void drawSprite(const DrawSpriteOpts& opt);
    FormattedText formatText(const TextOptions& opt);
    void drawFormattedText(const FormattedText& text);

  protected:
    EngineMedia(Platform& platform, std::optional<double> maxFPS);
    ~EngineMedia() override;

    // Assets: the store and its between-frames delivery; the built-in pictures are
    // registered when the renderer is already there.
    void initAssets();
    void initText(const std::string& defaultFont);

    Gfx* gfx_ = nullptr;
    std::unique_ptr<Gfx> ownGfx_;
    std::optional<GfxCanvas> canvasOfGfx_;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<AudioState> audio_;

    // Seams for subsystems that plug in as they land; empty ones do nothing.
    std::function<void()> pumpCompletions_; // asset completions, between frames
};

} // namespace mogu
