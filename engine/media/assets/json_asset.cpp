/*
 * Loads custom assets whose value is a std::any, either a parsed JSON document or whatever a
 * caller's function returns. Each loader registers the asset, then passes postLoad a piece of work
 * that computes the value and returns an action that resolves the asset with it.
 */
#include "engine/media/assets/json_asset.h"

#include "engine/media/assets/asset_store.h"

#include <stdexcept>

namespace mogu {

const Json& asJSON(const std::any& value) {
    // The pointer form of any_cast gives null for another type or an empty value instead of
    // throwing bad_any_cast. The result refers into value and lives only as long as it does.
    if (const Json* json = std::any_cast<Json>(&value)) return *json;
    throw std::runtime_error("Not a JSON value");
}

AssetPtr<std::any> AssetStore::loadJSON(std::optional<std::string> id, const std::string& url) {
    auto asset = custom.add(std::move(id));
    const std::string src = fixURL(url);
    auto failure = [](const std::string& what) { return what; };
    postLoad(asset, failure, [this, asset, src]() -> LoadQueue::Delivery {
        std::optional<std::vector<uint8_t>> bytes;
        try {
            bytes = fetchBytes(src);
        } catch (const std::exception&) {
            // Reported as any fetch that did not succeed.
        }
        if (!bytes) throw std::runtime_error("Failed to fetch \"" + src + "\"");
        std::any doc;
        try {
            doc = Json::parse(bytes->begin(), bytes->end());
        } catch (const Json::parse_error& e) {
            throw std::runtime_error("Failed to parse JSON from \"" + src + "\": " + e.what());
        }
        return [asset, doc = std::move(doc)] { asset->resolve(doc); };
    });
    return asset;
}

AssetPtr<std::any> AssetStore::load(std::optional<std::string> id, std::function<std::any()> work) {
    auto asset = custom.add(std::move(id));
    auto failure = [](const std::string& what) { return what; };
    postLoad(asset, failure, [asset, work = std::move(work)]() -> LoadQueue::Delivery {
        std::any value = work();
        return [asset, value = std::move(value)] { asset->resolve(value); };
    });
    return asset;
}

} // namespace mogu
