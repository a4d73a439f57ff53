// The C transform: two descriptions and an adaptation method, applied to arrays from any thread.

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/TextBuffer.h"
#include "engine/ColorSpaceTable.h"
#include "engine/ColorTranslator.h"
#include "pigmo/bp.h"

namespace {

// Accepts kinds from 0 up to F12's value except B and F4 to F6, which leaves the kinds the header
// lists. The && chain compares k only once kind is known to be in range.
bool KnownIlluminant(int kind) {
    const auto k = static_cast<IlluminantKind>(kind);
    return kind >= 0 && kind <= static_cast<int>(IlluminantKind::F12) && k != IlluminantKind::B &&
           k != IlluminantKind::F4 && k != IlluminantKind::F5 && k != IlluminantKind::F6;
}

// The engine's description of one side; throws std::invalid_argument with the reason.
ColorSpaceStruct Describe(const BPColorSpaceDescription& given, ConversionSide side) {
    // Every error message starts with "the source: " or "the destination: " so the caller knows
    // which description was refused.
    const char* which = side == ConversionSide::From ? "source" : "destination";
    const std::string prefix = std::string("the ") + which + ": ";
    // probe is scratch. A code must both be accepted by SetType and lie in 1..kLastColorSpaceCode,
    // so codes outside that range are refused even if SetType takes them.
    if (ColorSpaceStruct probe; !probe.SetType(given.code) || given.code < 1 || given.code > kLastColorSpaceCode)
        throw std::invalid_argument(prefix + "no color space has the code " + std::to_string(given.code));
    // Starts from the engine's default for this code and side, so anything the C struct cannot
    // express keeps its default value.
    ColorSpaceStruct d = cColorSpaceTable::DefaultDescription(given.code, side);
    // An all-zero white keeps the space's own white; any nonzero component replaces all three.
    if (given.white[0] != 0.0 || given.white[1] != 0.0 || given.white[2] != 0.0)
        std::copy_n(given.white, 3, d.whitePoint);
    // These fields are copied unconditionally, so a description the caller did not fill with
    // BPColorSpaceDescriptionInit passes its zeros straight to the engine.
    d.observer = given.observer;
    d.observerAge = given.observerAge;
    d.fieldSize = given.fieldSize;
    d.weighting = given.weighting;
    d.emissive = given.emissive != 0;
    std::copy_n(given.viewing, 6, d.viewingConditions);
    // Wavelength fields matter only for spectral values; for every other space the caller's values
    // are ignored.
    if (d.Is(ColorSpaceCode::Spectral)) {
        d.wavelengthStart = given.wavelengthStart;
        d.wavelengthEnd = given.wavelengthEnd;
        d.wavelengthStep = given.wavelengthStep;
    }
    // The first validity check covers white, observer, weighting and viewing before the light and
    // ranges are added.
    if (std::string problem = cColorSpaceTable::Problem(d); !problem.empty()) throw std::invalid_argument(prefix + problem);

    if (!KnownIlluminant(given.illuminant))
        throw std::invalid_argument(prefix + "no light has the kind " + std::to_string(given.illuminant));
    const auto kind = static_cast<IlluminantKind>(given.illuminant);
    // No light clears the flag and resets the struct so no earlier illuminant data survives.
    if (kind == IlluminantKind::None) {
        d.hasIlluminant = false;
        d.illuminant = IlluminantStruct{};
    } else {
        // Only daylight and Planckian light need a temperature. For example, 6504 passes while 0,
        // a negative number or NaN is refused; other kinds pass the given temperature on to
        // Illuminate unchecked.
        const bool byTemperature = kind == IlluminantKind::Daylight || kind == IlluminantKind::Planckian;
        if (byTemperature && !(given.temperature > 0.0 && std::isfinite(given.temperature)))
            throw std::invalid_argument(prefix + "daylight and Planckian light need a positive temperature");
        cColorSpaceTable::Illuminate(d, kind, given.temperature);
    }

    // A rangeCount of 0 keeps the space's own scales. Otherwise it must equal the channel count,
    // so a three-channel space needs rangeCount 3 and two arrays of three.
    if (given.rangeCount != 0) {
        if (given.rangeCount != d.GetChannelCount() || given.rangeMinimum == nullptr || given.rangeMaximum == nullptr)
            throw std::invalid_argument(prefix + "a range needs a minimum and a maximum for each of the " +
                                        std::to_string(d.GetChannelCount()) + " channels");
        for (int c = 0; c < given.rangeCount; ++c) {
            d.SetMinimum(c, given.rangeMinimum[c]);
            d.SetMaximum(c, given.rangeMaximum[c]);
        }
        // Checked again because the new minimums and maximums can themselves make the description
        // invalid.
        if (std::string problem = cColorSpaceTable::Problem(d); !problem.empty())
            throw std::invalid_argument(prefix + problem);
    }
    return d;
}

using Pigmo::CopyText;

}  // namespace

// Engines keep scratch buffers, so each call borrows one of its own from a pool, built on demand
// from the descriptions the transform was made with.
struct BPTransform {
    // The validated descriptions are kept so that Borrow can build a new engine at any time after
    // creation.
    ColorSpaceStruct source;
    ColorSpaceStruct destination;
    AdaptationMethod adaptation;
    // Channel counts cached at creation so Apply can step through arrays without asking an engine.
    size_t inputWidth;
    size_t outputWidth;
    // Guards only the idle vector. Building and using engines happens outside it, so concurrent
    // calls do not wait on each other's conversions.
    mutable std::mutex lock;
    // Mutable so that Borrow and GiveBack can work on the const BPTransform* the C functions
    // receive.
    mutable std::vector<std::unique_ptr<cColorTranslator>> idle;

    // Reuses an idle engine when one exists. Otherwise it builds one outside the lock, so the pool
    // grows to the largest number of simultaneous calls and keeps those engines until the
    // transform is deleted.
    std::unique_ptr<cColorTranslator> Borrow() const {
        {
            const std::lock_guard guard(lock);
            if (!idle.empty()) {
                std::unique_ptr<cColorTranslator> engine = std::move(idle.back());
                idle.pop_back();
                return engine;
            }
        }
        auto engine = std::make_unique<cColorTranslator>();
        engine->SetAdaptation(adaptation);
        engine->SetSource(source);
        engine->SetDestination(destination);
        return engine;
    }

    // Returns an engine for the next caller; Borrow hands it out again from the back of the
    // vector.
    void GiveBack(std::unique_ptr<cColorTranslator> engine) const {
        const std::lock_guard guard(lock);
        idle.push_back(std::move(engine));
    }
};

extern "C" {

// The struct is zeroed first, so white stays all zero (the space's own), rangeCount is 0 and both
// range pointers are null.
int BPColorSpaceDescriptionInit(BPColorSpaceDescription* description, int code) {
    if (description == nullptr) return 0;
    // The same code test as in Describe, so any description this accepts passes that check too.
    if (ColorSpaceStruct probe; code < 1 || code > kLastColorSpaceCode || !probe.SetType(code)) return 0;
    const ColorSpaceStruct d = cColorSpaceTable::DefaultDescription(code);
    *description = BPColorSpaceDescription{};
    description->code = code;
    description->observer = d.observer;
    description->observerAge = d.observerAge;
    description->fieldSize = d.fieldSize;
    // Without a light the struct keeps illuminant 0 and temperature 0, which Describe reads back
    // as no light.
    description->illuminant = d.hasIlluminant ? d.illuminant.kind : 0;
    description->temperature = d.hasIlluminant ? d.illuminant.colorTemperature : 0.0;
    description->wavelengthStart = d.wavelengthStart;
    description->wavelengthEnd = d.wavelengthEnd;
    description->wavelengthStep = d.wavelengthStep;
    description->weighting = d.weighting;
    description->emissive = d.emissive ? 1 : 0;
    std::copy_n(d.viewingConditions, 6, description->viewing);
    return 1;
}

int BPColorSpaceFind(const char* name) {
    const ColorSpaceEntry* space = name != nullptr ? cColorSpaceTable::Find(std::string_view(name)) : nullptr;
    // 0 is never a valid code, since codes below 1 are refused, so it reports an unknown name
    // without ambiguity.
    return space != nullptr ? CodeValue(space->code) : 0;
}

const char* BPColorSpaceGetName(int code) {
    const ColorSpaceEntry* space = cColorSpaceTable::Find(static_cast<int32_t>(code));
    return space != nullptr ? space->name : nullptr;
}

int BPIlluminantFind(const char* name, int* kind, double* temperature) {
    const NamedIlluminant* light = name != nullptr ? cColorSpaceTable::FindIlluminant(name) : nullptr;
    // Both outputs are optional; a null kind or temperature pointer is simply skipped.
    if (light == nullptr) return 0;
    if (kind != nullptr) *kind = static_cast<int>(light->kind);
    if (temperature != nullptr) *temperature = light->temperature;
    return 1;
}

int BPAdaptationFind(const char* name) {
    const NamedAdaptation* method = name != nullptr ? cColorSpaceTable::FindAdaptation(name) : nullptr;
    // -1 marks an unknown name because 0 is the valid method None.
    return method != nullptr ? static_cast<int>(method->method) : -1;
}

int BPViewingPreset(int preset, double* viewing) {
    if (viewing == nullptr || preset < 0 || preset > 6) return 0;
    // A scratch description only supplies the preset's six values; nothing else from it is used.
    ColorSpaceStruct d;
    d.ApplyViewingPreset(preset);
    std::copy_n(d.viewingConditions, 6, viewing);
    return 1;
}

BPTransform* BPTransformCreate(const BPColorSpaceDescription* source, const BPColorSpaceDescription* destination,
                               int adaptation, char* errorText, size_t errorTextSize) {
    // Cleared first so a successful create leaves errorText empty.
    CopyText("", errorText, errorTextSize);
    try {
        if (source == nullptr || destination == nullptr)
            throw std::invalid_argument("no source or destination description");
        // Accepts any method numbered from None to CAT02 inclusive.
        if (adaptation < static_cast<int>(AdaptationMethod::None) || adaptation > static_cast<int>(AdaptationMethod::CAT02))
            throw std::invalid_argument("no adaptation method has the number " + std::to_string(adaptation));
        const ColorSpaceStruct from = Describe(*source, ConversionSide::From);
        ColorSpaceStruct to = Describe(*destination, ConversionSide::To);
        // When the destination gives neither a white nor a light, CompleteDestination fills those
        // in from the source. Any given white or illuminant keeps the destination exactly as
        // described.
        if (destination->white[0] == 0.0 && destination->white[1] == 0.0 && destination->white[2] == 0.0 &&
            destination->illuminant == 0)
            cColorSpaceTable::CompleteDestination(from, to);
        auto transform = std::make_unique<BPTransform>();
        transform->source = from;
        transform->destination = to;
        transform->adaptation = static_cast<AdaptationMethod>(adaptation);
        // The first engine is built now so a pair the engine refuses fails at creation, not at the
        // first Apply. It is then given back, so the first Apply reuses it.
        std::unique_ptr<cColorTranslator> engine = transform->Borrow();
        if (engine->IsFailed()) throw std::invalid_argument(engine->FailureReason());
        transform->inputWidth = static_cast<size_t>(from.GetChannelCount());
        transform->outputWidth = static_cast<size_t>(to.GetChannelCount());
        if (transform->inputWidth == 0 || transform->outputWidth == 0)
            throw std::invalid_argument("a side has no channels");
        transform->GiveBack(std::move(engine));
        return transform.release();
    } catch (const std::bad_alloc&) {
        CopyText("out of memory", errorText, errorTextSize);
    } catch (const std::exception& e) {
        CopyText(e.what(), errorText, errorTextSize);
    }
    return nullptr;
}

void BPTransformDelete(BPTransform* transform) {
    delete transform;
}

int BPTransformGetInputChannels(const BPTransform* transform) {
    return transform != nullptr ? static_cast<int>(transform->inputWidth) : 0;
}

int BPTransformGetOutputChannels(const BPTransform* transform) {
    return transform != nullptr ? static_cast<int>(transform->outputWidth) : 0;
}

int BPTransformApply(const BPTransform* transform, const double* in, double* out, size_t count) {
    // Null pointers return 0 before an engine is borrowed, so nothing is written.
    if (transform == nullptr || in == nullptr || out == nullptr) return 0;
    try {
        std::unique_ptr<cColorTranslator> engine = transform->Borrow();
        int ok = 1;
        // When in and out are the same array, each color is copied out before translating. Color i
        // is read from in + i * inputWidth and written to out + i * outputWidth.
        if (in == out) {
            // Nodes may write a channel before they read the next; each color goes through a copy.
            std::vector<double> color(transform->inputWidth);
            for (size_t i = 0; i < count; ++i) {
                std::copy_n(in + i * transform->inputWidth, color.size(), color.data());
                engine->Translate(color.data(), out + i * transform->outputWidth);
            }
        } else {
            // Separate buffers go through the engine's array path in one call.
            engine->TranslateArray(in, out, count);
        }
        // Every color is already converted; this scans count * outputWidth values and stops at the
        // first non-finite one. With count 4 and width 3 it checks at most 12.
        for (size_t i = 0; i < count * transform->outputWidth && ok; ++i) ok = std::isfinite(out[i]) ? 1 : 0;
        // The engine goes back to the pool only after a successful pass.
        transform->GiveBack(std::move(engine));
        return ok;
    } catch (...) {
        // Only a new engine allocates; without memory nothing is converted.
        return 0;
    }
}

}  // extern "C"
