/*
 * Makes sprites from SVG sources, run-time pixels or ready cells, and brings baked pixels into the
 * shared atlas on first need or ahead of time. Read ahead, a cell passes from the reader thread
 * through the `reading` future to `GetRegion`, which adds it to the atlas; `SettleReadAhead` does
 * this for a few sprites at a time. The worker itself gets just a file name and a promise.
 */
#include "engine/graphics/Sprite.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Worker.h"
#include "engine/reflection/Reflect.h"

namespace Engine {
namespace {

/// The text after `name="`, to read numbers from; empty when the tag has no such attribute.
std::istringstream AttributeOf(const std::string& tag, std::string_view name) {
    // The leading space keeps `width` from matching inside `stroke-width`; a number read from the
    // result ends at the closing quote.
    const std::string opening = Format(" {}=\"", name);
    const std::size_t place = tag.find(opening);
    return std::istringstream(place == std::string::npos ? "" : tag.substr(place + opening.size()));
}

/// The thread on which sprites are read ahead, apart from the tasks, so that neither waits for the other.
class PictureReader : public Worker {};

/// The sprites read ahead whose pixels have not reached the atlas yet, oldest first.
struct SpritesReadAhead {
    std::vector<Ref<const Sprite>> waiting;
};

/// Whether reads are deferred now, and how many sprites were missing since they were.
struct DeferredReads {
    bool isOn = false;
    int missing = 0;
};

Atlas::Cell ReadCell(const std::string& file) {
    Picture pixels = Picture::ReadPng(file);
    pixels.Premultiply();
    return Atlas::Pad(pixels);
}

std::string BakedFile(const std::string& name) {
    return Format("{}/baked/{}.png", InstalledFolder(), name);
}

}  // namespace

ULVARO_REGISTER(Sprite);

void Sprite::Describe(TypeBuilder<Sprite>& /*type*/) {}

std::unique_ptr<Sprite> Sprite::Import(const std::string& assetFolder, const std::string& name) {
    std::ifstream source(Format("{}/{}.svg", assetFolder, name));
    std::string tag;
    // Reads up to each `>` until a piece holds the root tag. With no file or no root tag, `tag`
    // ends empty, no size is read and the check below throws.
    while (std::getline(source, tag, '>') && tag.find("<svg") == std::string::npos) {
    }
    auto sprite = std::make_unique<Sprite>();
    AttributeOf(tag, "width") >> sprite->size.x;
    AttributeOf(tag, "height") >> sprite->size.y;
    if (sprite->size.x <= 0 || sprite->size.y <= 0) {
        throw std::invalid_argument(Format("the picture {}.svg is missing or has no size", name));
    }
    // A missing attribute leaves the member as it was, so the pivot stays at the middle.
    AttributeOf(tag, "data-pivot") >> sprite->pivot.x >> sprite->pivot.y;
    // The order is left, top, right, bottom: 1 2 3 4 gives `borderMin` (1, 4) and `borderMax` (3,
    // 2).
    AttributeOf(tag, "data-border") >> sprite->borderMin.x >> sprite->borderMax.y >> sprite->borderMax.x >>
        sprite->borderMin.y;
    return sprite;
}

std::unique_ptr<Sprite> Sprite::FromPicture(Picture picture, Vec2 size) {
    auto sprite = std::make_unique<Sprite>();
    sprite->size = size;
    picture.Premultiply();
    sprite->region = Shared<Atlas>().Add(picture);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::FromCell(Atlas::Cell cell, Vec2 size) {
    auto sprite = std::make_unique<Sprite>();
    sprite->size = size;
    sprite->region = Shared<Atlas>().Add(std::move(cell));
    return sprite;
}

void Sprite::ReplaceCell(Atlas::Cell cell, Vec2 newSize) {
    size = newSize;
    if (region && Shared<Atlas>().Replace(*region, cell)) {
        return;
    }
    region = Shared<Atlas>().Add(std::move(cell));
}

Picture Sprite::ReadPixels() const {
    return Picture::ReadPng(PixelFile());
}

std::string Sprite::PixelFile() const {
    return BakedFile(ContentName());
}

const Region& Sprite::GetRegion() const {
    // Even one that has been read goes to the atlas through `SettleReadAhead`, a few each frame.
    if (auto& deferred = Shared<DeferredReads>(); !region && deferred.isOn) {
        ReadAhead();
        ++deferred.missing;
        return Shared<Atlas>().White();
    }
    if (!region) {
        // Set to white first, so that a read that throws leaves a valid region and is not tried
        // again at each draw.
        region = Shared<Atlas>().White();
        Guarded([this] {
            // `get` waits if the read is still under way and rethrows what the reader thread
            // caught; the exchange leaves `reading` invalid.
            auto cell = reading.valid() ? std::exchange(reading, {}).get() : ReadCell(BakedFile(ContentName()));
            region = Shared<Atlas>().Add(std::move(cell));
        });
    }
    return *region;
}

void Sprite::ReadAhead() const {
    if (region || reading.valid()) {
        return;
    }
    auto promise = std::make_shared<std::promise<Atlas::Cell>>();
    reading = promise->get_future();
    Shared<SpritesReadAhead>().waiting.emplace_back(this);
    // The file name is worked out here and the promise is shared with the task, so the worker uses
    // no member of the sprite, which may be gone before the read ends.
    Shared<PictureReader>().Add([promise, file = BakedFile(ContentName())] {
        try {
            promise->set_value(ReadCell(file));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
}

void Sprite::DeferReading() {
    Shared<DeferredReads>() = {.isOn = true};
}

int Sprite::StopDeferring() {
    return std::exchange(Shared<DeferredReads>(), {}).missing;
}

bool Sprite::SettleReadAhead(int pixels) {
    auto& waiting = Shared<SpritesReadAhead>().waiting;
    bool isSettled = false;
    std::erase_if(waiting, [&](const Ref<const Sprite>& sprite) {
        if (!sprite || sprite->region || !sprite->reading.valid()) {
            return true;
        }
        // The budget is tested before each sprite, so the last one may overrun it: with 1000 left,
        // a cell of 64 by 64 still goes in, and the 4096 it costs stop the rest for this call.
        if (pixels <= 0 || sprite->reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return false;
        }
        sprite->GetRegion();
        const auto& uploads = Shared<Atlas>().uploads;
        pixels -= uploads.empty() ? 1 : uploads.back().cell.width * uploads.back().cell.height;
        isSettled = true;
        return true;
    });
    return isSettled;
}

}  // namespace Engine
