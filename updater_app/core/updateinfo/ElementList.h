#pragma once

#include <QDomElement>

#include <cstddef>
#include <iterator>

namespace kv::updater {

// The elements of one kind inside a container of the update information, walked as every
// reader walks them: from the container's first child of that name through its following
// siblings of the same name, in document order. Elements of other names are passed over,
// so a server may add elements that no reader knows. A list without a container ("none")
// is empty. Item is a handle type with a static tagName() and a constructor from the element.
template <typename Item> class ElementList final {
public:
    class Iterator final {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Item;

        Iterator() = default;
        explicit Iterator(QDomElement element)
            : m_element(std::move(element)) {}

        Item operator*() const { return Item(m_element); }
        Iterator& operator++() {
            m_element = m_element.nextSiblingElement(Item::tagName());
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        // Null handles compare equal, so the end of the walk is the null element.
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_element == b.m_element; }

    private:
        QDomElement m_element;
    };

    ElementList() = default;
    explicit ElementList(QDomElement container)
        : m_container(std::move(container)) {}

    // Whether the container element itself is there.
    bool exists() const { return !m_container.isNull(); }
    bool isEmpty() const { return m_container.firstChildElement(Item::tagName()).isNull(); }
    QDomElement container() const { return m_container; }
    // The first element of the kind; a null handle when there is none.
    Item first() const { return Item(m_container.firstChildElement(Item::tagName())); }

    Iterator begin() const { return Iterator(m_container.firstChildElement(Item::tagName())); }
    Iterator end() const { return Iterator(); }

private:
    QDomElement m_container;
};

} // namespace kv::updater
