#pragma once
// A marker screens put on controls so that tutorial steps find them by id.
#include <string>

#include "engine/core/Component.h"

namespace gs {

class TutorialUIHeightLight : public Component {
public:
    static constexpr std::string_view kTypeName = "TutorialUIHeightLight";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: m_Id (string).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    std::string m_Id = "-1";
    const std::string& GetId() const { return m_Id; }
};

}  // namespace gs
