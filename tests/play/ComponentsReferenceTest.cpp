#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/ComponentsReference.h"
#include "engine/data/ComponentRegistry.h"

namespace components_reference_test {

// docs/components.md is what the game writes from its registry: a field, a class or an
// operation added in code and not in the checked-in copy fails here, and so does a field
// without a meaning.
TEST(ComponentsReferenceTest, TheCheckedInCopyIsCurrentAndEveryFieldHasAMeaning) {
    const std::string text = app::ComponentsReference::Text();
    std::ifstream in(std::string(SKYBEAM_DOCS_DIR) + "/components.md", std::ios::binary);
    std::stringstream checkedIn;
    checkedIn << in.rdbuf();
    EXPECT_TRUE(checkedIn.str() == text)
        << "docs/components.md is stale: run build/release/app/skybeam --components-reference docs/components.md";

    // Every registered class has its section; a table row's last cell is its meaning.
    for (const engine::ComponentType* t : engine::ComponentRegistry::Get().All())
        EXPECT_NE(text.find("\n## " + t->name + "\n"), std::string::npos) << t->name;
    std::istringstream lines(text);
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        ++rows;
        EXPECT_FALSE(line.size() >= 4 && line.substr(line.size() - 4) == "|  |") << "no meaning: " << line;
    }
    EXPECT_GT(rows, 300);
    // Designer operations are told from the game's own.
    EXPECT_NE(text.find("`MoveUp` (designer)"), std::string::npos);
    EXPECT_NE(text.find("Operations: `ActivateIsland`.\n"), std::string::npos);
}

} // namespace components_reference_test
