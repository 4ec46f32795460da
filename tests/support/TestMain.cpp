// Placeholder translation unit; the fixture lives beside it.
namespace clinic_test_support {
int linked() { return 1; }
}
