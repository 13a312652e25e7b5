#pragma once
// A step that runs at most once and keeps its answer, as the data files'
// Open and Load do: the first call runs the step, every later call returns
// what it returned then.

class OnceResult
{
public:
    template <typename Step> bool Run(Step &&step)
    {
        if (!m_done) {
            m_done = true;
            m_result = step();
        }
        return m_result;
    }

private:
    bool m_done = false;
    bool m_result = false;
};
