// Sprite assets: loaded from *.sprite.json; their shape list is painted on first use.
#include "Engine/UI/Sprite.h"

#include "Engine/Platform/PrepareStats.h"
#include "Engine/Reflect/Content.h"
#include "Engine/UI/IconPainter.h"

Sprite::Sprite(std::unique_ptr<UITexture> texture, Vec2 nativeSize, Vec4 border)
    : texture_(std::move(texture)), nativeSize_(nativeSize), border_(border) {}

Vec4 Sprite::borderUv() const {
  return Vec4(border_.x / nativeSize_.x, border_.y / nativeSize_.y, border_.z / nativeSize_.x,
              border_.w / nativeSize_.y);
}

namespace {

std::unique_ptr<Asset> LoadSprite(const std::string& /*path*/, const Json& doc, LoadContext& ctx) {
  if (!doc.is_object()) ctx.Fail("a sprite is an object with \"size\" and \"shapes\"");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    if (k != "size" && k != "nativeSize" && k != "border" && k != "outline" && k != "outlineColor" &&
        k != "shapes") {
      ctx.PushField(k);
      ctx.Fail("unknown field of a sprite");
    }
  }
  auto read = [&](const char* key, auto& field) {
    if (!doc.contains(key)) return;
    ctx.PushField(key);
    reflect_detail::Load(field, doc[key], ctx);
    ctx.PopField();
  };
  Vec2 size(64, 64);
  read("size", size);
  if (size.x < 1 || size.y < 1 || size.x > 2048 || size.y > 2048) ctx.Fail("size must be 1..2048 pixels");
  Vec2 nativeSize = size;
  read("nativeSize", nativeSize);
  Vec4 border(0);
  read("border", border);
  float outline = 0;
  read("outline", outline);
  Color outlineColor(0.1f, 0.08f, 0.06f, 1);
  read("outlineColor", outlineColor);
  // The shapes are checked now, so a bad one is a load error; they are painted when the
  // sprite is first drawn, which a headless run never does.
  const Json shapes = doc.contains("shapes") ? doc["shapes"] : Json::array();
  ctx.PushField("shapes");
  const std::string err = IconPainter::Check(shapes);
  if (!err.empty()) ctx.Fail(err);
  ctx.PopField();
  // The border is authored in texture pixels; the sprite keeps it in canvas units.
  const Vec2 k = nativeSize / size;
  border = Vec4(border.x * k.x, border.y * k.y, border.z * k.x, border.w * k.y);
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  auto tex = std::make_unique<UITexture>(w, h, [w, h, shapes, outline, outlineColor] {
    PrepareTimer timer(PrepareStats::icons);
    IconPainter painter(w, h);
    painter.Paint(shapes, outline, outlineColor);
    return painter.ToRGBA8();
  });
  return std::make_unique<Sprite>(std::move(tex), nativeSize, border);
}

[[maybe_unused]] const bool kRegistered = [] {
  AssetDatabase::RegisterLoader(".sprite.json", &LoadSprite);
  return true;
}();

}  // namespace
