// A loadable module that is no COM server: it exports none of the server entry points.
extern "C" __attribute__((visibility("default"))) int platformTestPlainModule()
{
    return 1;
}
