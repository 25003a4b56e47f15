/*
 * Makes an app view model for a test and starts its load before returning it.
 */
#include "DemoFixtures.h"

namespace quenvia::test {

AppViewModel *DemoFixtures::startUp()
{
    auto *viewModel = new AppViewModel(this);
    viewModel->loadData();
    return viewModel;
}

} // namespace quenvia::test
