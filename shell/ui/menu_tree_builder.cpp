#include "shell/ui/menu_tree_builder.h"

#include <QCompleter>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBox>
#include <QTreeWidget>

namespace tarvo::shell {

namespace {

template <typename Item> void marca(Item *item, const NoMenu &no)
{
    item->setData(PapelSistema, no.linha.chave.sistema);
    item->setData(PapelMenu, no.linha.chave.menu);
    item->setData(PapelItem, no.linha.chave.item);
    item->setData(PapelImagem, no.imagem);
}

template <typename Item> std::optional<ChaveRotina> chave(const Item *item)
{
    if (!item || !item->data(PapelSistema).isValid())
        return std::nullopt;
    return ChaveRotina{item->data(PapelSistema).toString(), item->data(PapelMenu).toInt(),
                       item->data(PapelItem).toInt()};
}

template <typename Item> void marcaColuna0(Item *item, const NoMenu &no)
{
    item->setData(0, PapelSistema, no.linha.chave.sistema);
    item->setData(0, PapelMenu, no.linha.chave.menu);
    item->setData(0, PapelItem, no.linha.chave.item);
    item->setData(0, PapelImagem, no.imagem);
}

} // namespace

void PreencheArvoreMenu(QTreeWidget *tree, const QList<NoMenu> &menu)
{
    tree->clear();
    for (const NoMenu &no : menu) {
        auto *raiz = new QTreeWidgetItem(tree, QStringList{no.linha.descricao});
        marcaColuna0(raiz, no);
        for (const NoMenu &filho : no.filhos) {
            auto *item = new QTreeWidgetItem(raiz, QStringList{filho.linha.descricao});
            marcaColuna0(item, filho);
        }
    }
}

void PreencheBarraMenu(QToolBox *bar, const QList<NoMenu> &menu)
{
    while (bar->count() > 0) {
        QWidget *page = bar->widget(0);
        bar->removeItem(0);
        delete page;
    }
    int grupo = 0;
    for (const NoMenu &no : menu) {
        if (no.linha.chave.item != 0)
            continue;
        auto *links = new QListWidget;
        links->setObjectName(QStringLiteral("dxMenuAprimoradoGrupo%1").arg(grupo++));
        for (const NoMenu &filho : no.filhos) {
            auto *link = new QListWidgetItem(filho.linha.descricao, links);
            marca(link, filho);
        }
        bar->addItem(links, no.linha.descricao);
    }
    // Changing the group clears the link chosen in it, so that a press always dispatches. Made
    // once per bar: Qt cannot keep a connection to a lambda unique by itself.
    static const char *const connected = "tarvoGroupChangeConnected";
    if (bar->property(connected).toBool())
        return;
    bar->setProperty(connected, true);
    QObject::connect(bar, &QToolBox::currentChanged, bar, [bar](int index) {
        if (auto *links = qobject_cast<QListWidget *>(bar->widget(index)))
            links->setCurrentItem(nullptr);
    });
}

void PreenchePesquisaRapida(QLineEdit *edit, const QList<NoMenu> &menu)
{
    QStringList captions;
    for (const NoMenu &no : menu) {
        captions << no.linha.descricao;
        for (const NoMenu &filho : no.filhos)
            captions << filho.linha.descricao;
    }
    captions.removeDuplicates();
    delete edit->completer();
    auto *completer = new QCompleter(captions, edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    edit->setCompleter(completer);
}

std::optional<ChaveRotina> ChaveDoItem(const QTreeWidgetItem *item)
{
    if (!item || !item->data(0, PapelSistema).isValid())
        return std::nullopt;
    return ChaveRotina{item->data(0, PapelSistema).toString(), item->data(0, PapelMenu).toInt(),
                       item->data(0, PapelItem).toInt()};
}

std::optional<ChaveRotina> ChaveDoItem(const QListWidgetItem *item)
{
    return chave(item);
}

std::optional<ChaveRotina> ChavePorDescricao(const QList<NoMenu> &menu, const QString &caption)
{
    for (const NoMenu &no : menu) {
        if (no.linha.descricao == caption)
            return no.linha.chave;
        for (const NoMenu &filho : no.filhos)
            if (filho.linha.descricao == caption)
                return filho.linha.chave;
    }
    return std::nullopt;
}

QList<NoMenu> CarregaMenuUsuario(db::Database &db, int company, int user, QTreeWidget *tree,
                                 QToolBox *bar, QLineEdit *search)
{
    const QList<NoMenu> menu = MontaMenuUsuario(ConsultaMenuUsuario(db, company, user));
    if (tree)
        PreencheArvoreMenu(tree, menu);
    if (bar)
        PreencheBarraMenu(bar, menu);
    if (search)
        PreenchePesquisaRapida(search, menu);
    return menu;
}

} // namespace tarvo::shell
