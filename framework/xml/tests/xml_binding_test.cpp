/*
 * Exercises the typed views over a libxml2 document. Each test loads a small XML text, usually
 * built by pedido(), or starts from an empty document, takes the root through a binding function,
 * reads or writes leaves, children and lists, and checks values, error types and messages, or the
 * serialised DOM. While auto-creation is on, a read can append an empty node, so the order of
 * reads within a test decides the counts and the text checked after them. Views of one document
 * share its elements, which several tests rely on by taking the same root or list twice.
 */
#include "framework/xml/xml_loader.h"
#include "pedido_binding.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::xml;
using namespace tarvo::xml::teste;

namespace {

// Both arguments are pasted in unescaped, so `content` may be any markup, even malformed.
// `rootAttributes` follows the closing quote of xmlns directly and must therefore begin with a
// space, as in " versao=\"1.00\"". Unprefixed children fall into the default namespace declared
// here.
QByteArray pedido(const char *content, const char *rootAttributes = "")
{
    return QByteArray("<pedido xmlns=\"urn:tarvo:teste:pedido\"") + rootAttributes + '>' + content +
           "</pedido>";
}

// How many element children of this local name the node holds, whatever their namespace.
int elementsNamed(const Node &node, const char *name)
{
    int n = 0;
    for (const Node &c : node.childNodes())
        n += c.localName() == QString::fromUtf8(name) ? 1 : 0;
    return n;
}

} // namespace

TEST(XmlBinding, EmptyRootReadingAChildAppendsItAndAListCountsZero)
{
    XmlDocument doc = loadXml(pedido(""));
    const TXMLPedidoType root = GetPedidoBinding(doc);
    // This one expression creates two nodes: the missing cliente is appended to the root, then the
    // missing nome to it. The later cliente() calls find that same element, so the count below
    // stays at 1.
    EXPECT_EQ(root.cliente().nome(), QString());
    EXPECT_EQ(elementsNamed(root, "cliente"), 1);
    EXPECT_EQ(root.cliente().nodeName(), QStringLiteral("cliente"));
    EXPECT_EQ(root.cliente().namespaceUri(), QString::fromUtf8(kNsPedido));
    // A hosted list has no element of its own, so counting it adds nothing. parcelas() below is a
    // child read instead: its missing element is appended first and then counts no items.
    EXPECT_EQ(root.item().count(), 0);
    EXPECT_EQ(root.parcelas().count(), 0);
    // The reads left their empty elements in the document.
    EXPECT_TRUE(doc.serialize().contains("<cliente><nome/></cliente>"));
}

TEST(XmlBinding, DocumentWithoutRootGetsTheBindingsRoot)
{
    XmlDocument doc;
    EXPECT_FALSE(doc.hasRoot());
    // Binding is what adds the root here: bindRootNode finds none, makes one named after the
    // type's element and declares the namespace on it as the default, which is why xmlns() has a
    // value to read.
    const TXMLPedidoType root = GetPedidoBinding(doc);
    EXPECT_TRUE(doc.hasRoot());
    EXPECT_EQ(root.nodeName(), QStringLiteral("pedido"));
    EXPECT_EQ(root.xmlns(), QString::fromUtf8(kNsPedido));
    root.setNumero(12);
    EXPECT_TRUE(doc.serialize().contains(
        "<pedido xmlns=\"urn:tarvo:teste:pedido\"><numero>12</numero></pedido>"));
}

TEST(XmlBinding, AnotherRootFailsTheTypedCast)
{
    // One case differs in name, one in namespace and one has no namespace at all: the binding
    // matches on both parts. The registration itself succeeds, but rootNode() finds no entry that
    // fits the element, so the cast to TXMLPedidoType is what throws.
    const char *cases[] = {
        "<nota xmlns=\"urn:tarvo:teste:pedido\"/>",
        "<pedido xmlns=\"urn:outro\"/>",
        "<pedido/>",
    };
    for (const char *xml : cases) {
        SCOPED_TRACE(xml);
        XmlDocument doc = loadXml(xml);
        EXPECT_THROW(GetPedidoBinding(doc), XmlInterfaceError);
    }
    XmlDocument doc = loadXml(cases[0]);
    // Caught as the base Error, so the full text has to be available to callers that don't know
    // the XML error types. It names the element found and the type wanted.
    try {
        GetPedidoBinding(doc);
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Interface não suportada: o elemento \"nota\" não é um "
                                 "TXMLPedidoType."));
    }
}

TEST(XmlBinding, AutoCreateOffMakesMissingNodesFail)
{
    XmlDocument doc = loadXml(pedido("<obs>x</obs><item nItem=\"1\"/>", " versao=\"1.00\""));
    EXPECT_TRUE(doc.doNodeAutoCreate());
    // The switch is kept by the document, not by a view, so it governs every view taken from this
    // document. Nodes that are present read as before.
    doc.setDoNodeAutoCreate(false);
    const TXMLPedidoType root = GetPedidoBinding(doc);
    EXPECT_EQ(root.obs(), QStringLiteral("x"));
    EXPECT_EQ(root.versao(), QStringLiteral("1.00"));
    EXPECT_EQ(root.item().item(0).nItem(), 1);

    // Each entry pairs the name expected in the message with the read that fails. cliente and
    // Signature fail in the child call itself, before any leaf is read. For valor the item at
    // index 0 exists, so it is the leaf inside it that is reported.
    const std::vector<std::pair<const char *, std::function<void()>>> missing = {
        {"numero", [&] { root.numero(); }},
        {"ie", [&] { root.ie(); }},
        {"cliente", [&] { root.cliente(); }},
        {"Signature", [&] { root.Signature(); }},
        {"valor", [&] { root.item().item(0).valor(); }},
    };
    for (const auto &[name, read] : missing) {
        SCOPED_TRACE(name);
        try {
            read();
            FAIL();
        } catch (const XmlNodeNotFound &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Nó \"%1\" não encontrado.").arg(QString::fromUtf8(name)));
        }
    }
    // Writes make what is missing either way.
    root.setNumero(3);
    EXPECT_EQ(root.numero(), 3);
}

TEST(XmlBinding, MissingXmlnsDeclarationIsNotMade)
{
    // Prefixed: the root declares no default namespace of its own.
    XmlDocument doc = loadXml("<t:pedido xmlns:t=\"urn:tarvo:teste:pedido\"/>");
    // Taken before the read, so that the comparison below shows the DOM untouched even though
    // auto-creation is still on. An appended empty xmlns would change the element's namespace
    // declaration instead of being a harmless blank.
    const QByteArray before = doc.serialize();
    EXPECT_EQ(GetPedidoBinding(doc).xmlns(), QString());
    EXPECT_EQ(doc.serialize(), before);
    doc.setDoNodeAutoCreate(false);
    // With auto-creation off, the absent declaration is an error like any other missing node, not
    // an empty text.
    EXPECT_THROW(GetPedidoBinding(doc).xmlns(), XmlNodeNotFound);
}

TEST(XmlBinding, IntegerLeavesAreStrict32BitDecimals)
{
    // Leading zeros are read as decimal, so 00012345 gives 12345. The smallest value is written as
    // -2147483647 - 1 because 2147483648 doesn't fit an int, and negating it would give a wider
    // type.
    const std::vector<std::pair<const char *, int>> good = {
        {"00012345", 12345},
        {"001", 1},
        {"0", 0},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto &[text, value] : good) {
        SCOPED_TRACE(text);
        XmlDocument doc = loadXml(pedido(QByteArray("<numero>").append(text).append("</numero>")));
        EXPECT_EQ(GetPedidoBinding(doc).numero(), value);
    }
    // 2147483648 and -2147483649 lie one past each end of the 32-bit range, and the run of twenty
    // nines is too long even for 64 bits. Surrounding blanks are not trimmed, and a number
    // followed by other characters is refused, not cut short.
    const char *bad[] = {"",    "2147483648", "-2147483649", "99999999999999999999",
                         "12a", " 12",        "12 ",         "1.0",
                         "-",   "1,5",        "0x10"};
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        XmlDocument doc = loadXml(pedido(QByteArray("<numero>").append(text).append("</numero>")));
        EXPECT_THROW(GetPedidoBinding(doc).numero(), XmlConversionError);
    }
}

TEST(XmlBinding, MissingIntegerFailsAfterCreatingTheEmptyNode)
{
    XmlDocument doc = loadXml(pedido("<item/>"));
    const TXMLPedidoType root = GetPedidoBinding(doc);
    // The read has two steps: the missing numero is appended, then its empty text fails to
    // convert. The exception doesn't undo the first step, so the element is still there
    // afterwards.
    EXPECT_THROW(root.numero(), XmlConversionError);
    EXPECT_EQ(elementsNamed(root, "numero"), 1);
    // The same holds for an attribute: nItem stays behind, empty, after the failed read.
    EXPECT_THROW(root.item().item(0).nItem(), ConversionError);
    EXPECT_TRUE(root.item().item(0).attributeNames().contains(QStringLiteral("nItem")));
    try {
        // The element now exists but is empty, so this read reaches the conversion without
        // appending anything, and the message speaks of an empty value, not of a missing node.
        root.numero();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"numero\" está vazio e não tem valor inteiro."));
    }
}

TEST(XmlBinding, WritingAnIntegerDropsLeadingZeros)
{
    XmlDocument doc = loadXml(pedido("<numero>00012345</numero><item nItem=\"007\"/>"));
    const TXMLPedidoType root = GetPedidoBinding(doc);
    // The value passes through an int, which has no memory of how it was spelt: 00012345 comes
    // back as 12345 and 007 as 7. Reading alone leaves the text in the document as it was.
    root.setNumero(root.numero());
    root.item().item(0).setNItem(root.item().item(0).nItem());
    EXPECT_TRUE(doc.serialize().contains("<numero>12345</numero><item nItem=\"7\"/>"));
}

TEST(XmlBinding, TextLeaves)
{
    XmlDocument doc = loadXml(pedido("<obs/><ie>0123</ie>"));
    const TXMLPedidoType root = GetPedidoBinding(doc);
    // obs() and ie() both call readText, yet an empty obs gives an empty string and an empty ie
    // throws below. The accessor's code therefore doesn't tell how a leaf treats empty text.
    EXPECT_EQ(root.obs(), QString());
    EXPECT_EQ(root.ie(), QStringLiteral("0123")); // a text leaf keeps its leading zero
    root.setIe(QString());
    EXPECT_THROW(root.ie(), XmlConversionError); // text from value: empty has no value
    EXPECT_EQ(root.cliente().nome(), QString()); // missing: empty, and appended
    // Text written is stored as text, never as markup.
    root.setObs(QStringLiteral("A & B <x/>"));
    // Reading gives the characters back as they were set; the escapes exist only in the serialised
    // form checked next.
    EXPECT_EQ(root.obs(), QStringLiteral("A & B <x/>"));
    EXPECT_TRUE(doc.serialize().contains("<obs>A &amp; B &lt;x/&gt;</obs>"));
}

TEST(XmlBinding, LeafMustHoldASingleTextNode)
{
    // No node at all counts as empty text, a lone CDATA section counts as the single text node,
    // and a predefined entity such as &amp; is resolved without splitting the text.
    const std::vector<std::pair<const char *, const char *>> good = {
        {"<obs/>", ""},
        {"<obs>abc</obs>", "abc"},
        {"<obs><![CDATA[a<b]]></obs>", "a<b"},
        {"<obs>a &amp; b</obs>", "a & b"},
    };
    for (const auto &[xml, text] : good) {
        SCOPED_TRACE(xml);
        XmlDocument doc = loadXml(pedido(xml));
        EXPECT_EQ(GetPedidoBinding(doc).obs(), QString::fromUtf8(text));
    }
    // Text beside a CDATA section makes two nodes, and a comment splits "ab" into two text nodes
    // around it. Neither is joined, and a child element is refused with or without text before it.
    const char *bad[] = {
        "<obs>a<![CDATA[b]]></obs>",
        "<obs>a<!--c-->b</obs>",
        "<obs><x/></obs>",
        "<obs>a<x/></obs>",
    };
    for (const char *xml : bad) {
        SCOPED_TRACE(xml);
        XmlDocument doc = loadXml(pedido(xml));
        const TXMLPedidoType root = GetPedidoBinding(doc);
        try {
            root.obs();
            FAIL();
        } catch (const XmlSingleTextNodeError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("O elemento \"obs\" não contém um único nó de texto."));
        }
        // Writing is refused on the same condition, so setting a leaf can't silently replace child
        // elements or comments it holds.
        EXPECT_THROW(root.setObs(QStringLiteral("x")), XmlSingleTextNodeError);
    }
}

TEST(XmlBinding, LookupByQualifiedOrLocalNameInTheParentsNamespace)
{
    // Here the namespace has a prefix instead of being the default, and obs declares another
    // namespace, so a match on the bare name alone would wrongly return "fora".
    XmlDocument doc = loadXml("<t:pedido xmlns:t=\"urn:tarvo:teste:pedido\">"
                              "<t:numero>5</t:numero>"
                              "<t:cliente><t:nome>Ana</t:nome><t:apelido>Aninha</t:apelido>"
                              "</t:cliente>"
                              "<obs xmlns=\"urn:outro\">fora</obs>"
                              "</t:pedido>");
    const TXMLPedidoType root = GetPedidoBinding(doc);
    EXPECT_EQ(root.numero(), 5);                                   // local name
    EXPECT_EQ(root.cliente().nome(), QStringLiteral("Ana"));       // local name, bound child
    // The accessor asks for "t:apelido", so this lookup depends on the document using the prefix
    // t; the plain names above don't.
    EXPECT_EQ(root.cliente().apelido(), QStringLiteral("Aninha")); // qualified name
    // An element of the name in another namespace is not found: an empty twin is appended.
    EXPECT_EQ(root.obs(), QString());
    // The helper ignores namespaces and so counts both the foreign obs and the new one. The twin
    // is the last child and takes its parent's prefix.
    EXPECT_EQ(elementsNamed(root, "obs"), 2);
    EXPECT_EQ(root.childNodes().back().nodeName(), QStringLiteral("t:obs"));
    // Still just nome and apelido: both reads found their elements and appended nothing.
    EXPECT_EQ(root.cliente().childNodes().size(), 2u);
}

TEST(XmlBinding, AttributesAreFoundWhateverTheirNamespace)
{
    XmlDocument doc = loadXml(pedido("", " xmlns:x=\"urn:x\" x:versao=\"4.00\""));
    const TXMLPedidoType root = GetPedidoBinding(doc);
    EXPECT_EQ(root.versao(), QStringLiteral("4.00"));
    // The write goes to the attribute the read found. Adding an unprefixed versao beside x:versao
    // would leave two candidates for later reads.
    root.setVersao(QStringLiteral("4.01"));
    // The list holds one name, so the xmlns declarations on the root are not counted as
    // attributes.
    EXPECT_EQ(root.attributeNames(), QStringList{QStringLiteral("x:versao")});
    EXPECT_EQ(root.versao(), QStringLiteral("4.01"));
}

TEST(XmlBinding, GenericXmlTextOfANodeStandsAlone)
{
    XmlDocument doc = loadXml("<t:pedido xmlns:t=\"urn:tarvo:teste:pedido\">"
                              "<t:cliente><t:nome>Ana &amp; Bia</t:nome></t:cliente></t:pedido>");
    const TXMLClienteType cliente = GetPedidoBinding(doc).cliente();
    // The prefix is declared on the parent in the document, so the node's own text has to repeat
    // the declaration; without it the fragment couldn't be parsed by itself with its namespace.
    EXPECT_EQ(cliente.xml(), QByteArray("<t:cliente xmlns:t=\"urn:tarvo:teste:pedido\">"
                                        "<t:nome>Ana &amp; Bia</t:nome></t:cliente>"));
    EXPECT_EQ(cliente.nodeName(), QStringLiteral("t:cliente"));
    EXPECT_EQ(cliente.localName(), QStringLiteral("cliente"));
}

TEST(XmlBinding, TwoViewsOfOneElementShareIt)
{
    XmlDocument doc = loadXml(pedido("<cliente><nome>Ana</nome></cliente>"));
    const TXMLPedidoType root = GetPedidoBinding(doc);
    const TXMLClienteType a = root.cliente();
    // Reached through a second binding call, which registers the same type again, and still the
    // same element: equality is about the element, not the view object.
    const TXMLClienteType b = GetPedidoBinding(doc).cliente();
    EXPECT_TRUE(a == b);
    a.setNome(QStringLiteral("Bia"));
    // codigo doesn't exist yet, so this write adds an element; b, taken earlier, sees it as well
    // as the changed nome.
    a.setCodigo(42);
    EXPECT_EQ(b.nome(), QStringLiteral("Bia"));
    EXPECT_EQ(b.codigo(), 42);
}

TEST(XmlBinding, HostedListCountsItemsAndRefusesIndexesOutOfRange)
{
    // The items are interleaved with obs and numero, so an index counts item elements only: index
    // 1 is the third child of the root.
    XmlDocument doc = loadXml(pedido("<item nItem=\"1\"/><obs/><item nItem=\"2\"/>"
                                     "<item nItem=\"3\"/><numero>1</numero>"));
    const TXMLItemTypeList items = GetPedidoBinding(doc).item();
    ASSERT_EQ(items.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items.item(i).nItem(), i + 1);
    // All of them in one walk, typed and in document order.
    const std::vector<TXMLItemType> todos = items.items();
    ASSERT_EQ(todos.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(todos[size_t(i)].nItem(), i + 1);
    // With three items the valid indexes are 0 to 2, so 3 is the first one refused, for reading
    // and deleting alike.
    for (int index : {3, -1, 100}) {
        SCOPED_TRACE(index);
        try {
            items.item(index);
            FAIL();
        } catch (const XmlIndexError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Índice da lista fora dos limites (%1).").arg(index));
        }
        EXPECT_THROW(items.deleteAt(index), XmlIndexError);
    }
    // Insertion allows one position more: index 3 would place an item after the last of the three,
    // and 4 is the first refused.
    EXPECT_THROW(items.insert(4), XmlIndexError);
    EXPECT_THROW(items.insert(-1), XmlIndexError);
}

TEST(XmlBinding, HostedListAddInsertDeleteRemoveClear)
{
    XmlDocument doc = loadXml(pedido("<item nItem=\"1\"/><item nItem=\"2\"/><obs/>"));
    const TXMLPedidoType root = GetPedidoBinding(doc);
    const TXMLItemTypeList items = root.item();
    // Starting from 1, 2 the calls give 1, 2, 3, then 0, 1, 2, 3, and then, as 4 equals the count
    // at that point, 4 at the end. The order of the calls matters, since each index refers to the
    // list as the previous call left it.
    items.add().setNItem(3);     // after the last item, before obs
    items.insert(0).setNItem(0); // first
    items.insert(4).setNItem(4); // at the end of the items
    EXPECT_TRUE(doc.serialize().contains("<item nItem=\"0\"/><item nItem=\"1\"/>"
                                         "<item nItem=\"2\"/><item nItem=\"3\"/>"
                                         "<item nItem=\"4\"/><obs/>"));
    // Index 1 holds item 1, leaving 0, 2, 3, 4. remove() then gives back the index the node had,
    // here 0, and leaves 2, 3, 4.
    items.deleteAt(1);
    EXPECT_EQ(items.remove(items.item(0)), 0);
    // A node that isn't in the list gives -1 and removes nothing. The cliente() call also appends
    // that element to the root, which the item count doesn't notice.
    EXPECT_EQ(items.remove(root.cliente()), -1);
    ASSERT_EQ(items.count(), 3);
    EXPECT_EQ(items.item(0).nItem(), 2);
    EXPECT_EQ(items.node(0).nodeName(), QStringLiteral("item"));
    items.clear();
    EXPECT_EQ(items.count(), 0);
    EXPECT_EQ(elementsNamed(root, "obs"), 1);
}

TEST(XmlBinding, CollectionNodeIsTheListOfItsItems)
{
    XmlDocument doc = loadXml(pedido("<parcelas><parcela><nDup>001</nDup></parcela>"
                                     "<outro/><parcela><nDup>002</nDup></parcela></parcelas>"));
    const TXMLParcelasType parcelas = GetPedidoBinding(doc).parcelas();
    // The outro element between the two is skipped, so index 1 is the second parcela, not the
    // second child.
    ASSERT_EQ(parcelas.count(), 2);
    EXPECT_EQ(parcelas.item(1).nDup(), QStringLiteral("002"));
    EXPECT_THROW(parcelas.item(2), XmlIndexError);
    parcelas.add().setNDup(QStringLiteral("003"));
    parcelas.insert(0).setNDup(QStringLiteral("000"));
    ASSERT_EQ(parcelas.count(), 4);
    EXPECT_EQ(parcelas.item(0).nDup(), QStringLiteral("000"));
    EXPECT_EQ(parcelas.item(3).nDup(), QStringLiteral("003"));
    QStringList todas;
    for (const TXMLParcelaType &p : parcelas.items())
        todas << p.nDup();
    EXPECT_EQ(todas, (QStringList{QStringLiteral("000"), QStringLiteral("001"),
                                  QStringLiteral("002"), QStringLiteral("003")}));
    // A generic child read of the collection's element binds its items.
    EXPECT_EQ(parcelas.childNodes().front().as<TXMLParcelaType>().nDup(), QStringLiteral("000"));
    // 000, 001, outro, 002, 003: a new item goes after the last item.
    EXPECT_THROW(parcelas.childNodes().at(2).as<TXMLParcelaType>(), XmlInterfaceError);
}

TEST(XmlBinding, XmlnsReadsTheElementsOwnDeclaration)
{
    XmlDocument doc = loadXml(pedido("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
                                     "<SignatureValue>abc=</SignatureValue></Signature>"));
    const TXMLPedidoType root = GetPedidoBinding(doc);
    EXPECT_EQ(root.xmlns(), QString::fromUtf8(kNsPedido));
    // The signature is looked up in its own namespace: no second Signature is appended.
    EXPECT_EQ(root.Signature().xmlns(), QString::fromUtf8(kNsXmlDsig));
    EXPECT_EQ(root.Signature().SignatureValue(), QStringLiteral("abc="));
    EXPECT_EQ(elementsNamed(root, "Signature"), 1);
    // A child that inherits its parent's namespace has no declaration of its own.
    EXPECT_EQ(root.cliente().namespaceUri(), QString::fromUtf8(kNsPedido));
}

TEST(XmlBinding, MissingChildInAnotherNamespaceIsCreatedThere)
{
    // The parent's namespace would be the wrong one here: the new child has to be made in the
    // namespace bound for Signature, with its own declaration, or the second Signature() call
    // wouldn't find it and the count would reach 2.
    XmlDocument doc = loadXml(pedido(""));
    const TXMLPedidoType root = GetPedidoBinding(doc);
    EXPECT_EQ(root.Signature().xmlns(), QString::fromUtf8(kNsXmlDsig));
    EXPECT_EQ(root.Signature().SignatureValue(), QString());
    EXPECT_EQ(elementsNamed(root, "Signature"), 1);
    EXPECT_TRUE(doc.serialize().contains(
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignatureValue/>"));
}

TEST(XmlBinding, ASecondTableBindsTheSameDocumentOtherwise)
{
    XmlDocument doc = loadXml(pedido("<numero>9</numero><cliente><nome>Ana</nome></cliente>"
                                     "<cliente><nome>Bia</nome></cliente>"));
    // A single-child view of a repeated element gives the first in document order and ignores the
    // rest.
    EXPECT_EQ(GetPedidoBinding(doc).cliente().nome(), QStringLiteral("Ana")); // the first one
    // This registers a second type for the same root. rootNode() searches from the newest
    // registration back, so the cast now meets the lote type.
    const lote::TXMLPedidoType root = lote::GetPedidoLoteBinding(doc);
    EXPECT_EQ(root.numero(), 9);
    ASSERT_EQ(root.cliente().count(), 2);
    EXPECT_EQ(root.cliente().item(1).nome(), QStringLiteral("Bia"));
    // Auto-creation is on, yet reading past the end of a list throws instead of appending items.
    EXPECT_THROW(root.cliente().item(2), XmlIndexError);
}

TEST(XmlBinding, ReadingByIndexSeesEveryChangeMadeThroughAnyView)
{
    XmlDocument doc = loadXml(pedido("<item nItem=\"1\"/><item nItem=\"2\"/><obs/>"
                                     "<parcelas><parcela><nDup>001</nDup></parcela></parcelas>"));
    const TXMLPedidoType root = GetPedidoBinding(doc);
    // This one list view is kept through all the changes below, while the changes go through
    // freshly taken views or the raw handle.
    const TXMLItemTypeList lidos = root.item();
    // Reads by index on purpose, since that is the path that reuses the items remembered by the
    // document. Each run also fills that memory, so the next change has something stale to
    // invalidate.
    const auto nItems = [&] {
        QList<int> out;
        for (int i = 0; i < lidos.count(); ++i)
            out << lidos.item(i).nItem();
        return out;
    };
    // The changes are cumulative and must keep this order. The parcelas read alters no item but
    // makes the document remember another list, and the cliente write appends an element that must
    // not be taken for an item.
    const std::vector<std::pair<const char *, std::function<void()>>> mudancas = {
        {"added through another view of the list", [&] { root.item().add().setNItem(3); }},
        {"inserted first", [&] { root.item().insert(0).setNItem(0); }},
        {"a list of another host read in between", [&] { EXPECT_EQ(root.parcelas().count(), 1); }},
        {"deleted in the middle", [&] { root.item().deleteAt(2); }},
        {"a child appended after the items",
         [&] { root.cliente().setNome(QStringLiteral("Ana")); }},
        {"appended outside the views",
         [&] {
             // Added directly through libxml2, so no view reports the change; it is noticed
             // because the host's last child is now another node. The root's namespace is passed
             // so that the element matches the list.
             xmlNode *novo =
                 xmlNewChild(root.handle(), root.handle()->ns, BAD_CAST "item", nullptr);
             xmlSetProp(novo, BAD_CAST "nItem", BAD_CAST "9");
         }},
        {"removed through another view", [&] { root.item().remove(root.item().item(0)); }},
    };
    // Entry i is the list after change i. From 0, 1, 2, 3, deleting index 2 leaves 0, 1, 3; the
    // raw append makes 0, 1, 3, 9, and removing the first leaves 1, 3, 9.
    const QList<QList<int>> esperado = {{1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 3},
                                        {0, 1, 3}, {0, 1, 3, 9}, {1, 3, 9}};
    // Also fills the remembered items before the first change, so that even that one is tested
    // against an earlier read.
    ASSERT_EQ(nItems(), (QList<int>{1, 2}));
    for (size_t i = 0; i < mudancas.size(); ++i) {
        SCOPED_TRACE(mudancas[i].first);
        mudancas[i].second();
        EXPECT_EQ(nItems(), esperado[qsizetype(i)]);
        // The walk that returns all items at once has to agree with the reads by index.
        EXPECT_EQ(lidos.items().size(), size_t(esperado[qsizetype(i)].size()));
    }
}
