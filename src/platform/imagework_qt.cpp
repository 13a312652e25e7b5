// Compiled into every program that links the platform layer.
//
// Qt Gui's image conversions and smooth scaling split a large image between
// the threads of the global pool, then wait for them on a semaphore that
// lives on the waiting thread's stack. Qt 5.15's semaphore release clears
// its waiters bit once more after handing over the last token, so a waiter
// that has already returned finds that bit cleared in whatever frame lies
// there by then: now and then a stack guard failed long after (the read
// window's setup aborted), or a value changed in silence. With no global
// pool the same work runs on the calling thread, as Qt does for small
// images. The program exports its symbols, so this definition takes the
// place of Qt Core's for the libraries that call it (Qt Gui alone, with a
// null check at each call); Qt Core's own callers keep their pool.

#include <QThreadPool>

QThreadPool *QThreadPool::globalInstance()
{
    return nullptr;
}
