/*
 * Prints the product stock report for the chosen branch, as a plain list or grouped by supplier,
 * maker, class or brand. The radio buttons drive the window: a click empties the supplier and the
 * three lookup combos, then enables the one that fits the choice. Because the unused fields are
 * left empty, btnImprimirClick can read them all into the filter without asking which one is
 * active. It then runs the query, builds the document and, if asked, previews it. Lists are loaded
 * on the first show or on a click, not in the constructor.
 */
#include "purchasing/ui/rpt_rel_produtos_ii.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/produtos_ii.h"
#include "purchasing/ui/consultas_compras.h"
#include "purchasing/ui/stock_report_widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

TrptRelProdutosII::TrptRelProdutosII(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"rptRelProdutosII"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(260);
    edtEAN = new QLineEdit(this);
    edtEAN->setObjectName(u"edtEAN"_s);
    edtEAN->setMaxLength(25);
    grid->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    grid->addWidget(cbbFilial, 1, 0);
    grid->addWidget(new QLabel(u"EAN"_s, this), 0, 1);
    grid->addWidget(edtEAN, 1, 1);
    auto *tipos = new QGroupBox(this);
    tipos->setObjectName(u"grbTipo"_s);
    auto *lt = new QHBoxLayout(tipos);
    // The buttons share tipos as parent, which makes them mutually exclusive without a
    // QButtonGroup.
    auto radio = [tipos, lt](const char *nome, const QString &texto) {
        auto *r = new QRadioButton(texto, tipos);
        r->setObjectName(QLatin1String(nome));
        lt->addWidget(r);
        return r;
    };
    rb1 = radio("rb1", u"Por produto"_s);
    rbFornecedor = radio("rbFornecedor", u"Por fornecedor"_s);
    rbfabric = radio("rbfabric", u"Por fabricante"_s);
    rbclasse = radio("rbclasse", u"Por classe"_s);
    rbmarca = radio("rbmarca", u"Por marca"_s);
    rb1->setChecked(true);
    grid->addWidget(tipos, 2, 0, 1, 2);
    auto combo = [this](const char *nome) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        c->setMinimumWidth(220);
        return c;
    };
    cbbFabricante = combo("cbbFabricante");
    cbbClasse = combo("cbbClasse");
    cbbMarca = combo("cbbMarca");
    grid->addWidget(new QLabel(u"Fabricante"_s, this), 3, 0);
    grid->addWidget(cbbFabricante, 4, 0);
    grid->addWidget(new QLabel(u"Classe"_s, this), 3, 1);
    grid->addWidget(cbbClasse, 4, 1);
    grid->addWidget(new QLabel(u"Marca"_s, this), 5, 0);
    grid->addWidget(cbbMarca, 6, 0);
    auto *forn = new QHBoxLayout;
    edtCodForn = new QLineEdit(this);
    edtCodForn->setObjectName(u"edtCodForn"_s);
    // At most nine digits are accepted; 999999999 is below the int limit of 2147483647, so the
    // later toInt calls cannot overflow.
    edtCodForn->setValidator(new QIntValidator(0, 999999999, edtCodForn));
    edtCodForn->setMaximumWidth(90);
    // Leaving the edit is caught through FocusOut rather than editingFinished, which Qt does not
    // emit while the validator finds the text incomplete. An empty edit is such a case, and
    // edtCodFornExit has to run then to clear the name.
    edtCodForn->installEventFilter(this);
    btnPesqForn = new QPushButton(u"..."_s, this);
    btnPesqForn->setObjectName(u"btnPesqForn"_s);
    edtNomeForn = new QLineEdit(this);
    edtNomeForn->setObjectName(u"edtNomeForn"_s);
    edtNomeForn->setReadOnly(true);
    edtNomeForn->setEnabled(false);
    forn->addWidget(edtCodForn);
    forn->addWidget(btnPesqForn);
    forn->addWidget(edtNomeForn, 1);
    grid->addWidget(new QLabel(u"Fornecedor"_s, this), 5, 1);
    grid->addLayout(forn, 6, 1);
    auto *botoes = new QHBoxLayout;
    layout->addStretch(1);
    layout->addLayout(botoes);
    auto botao = [this, botoes](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        botoes->addWidget(b);
        return b;
    };
    botoes->addStretch(1);
    btnImprimir = botao("btnImprimir", u"&Imprimir"_s);
    btnAjuda = botao("btnAjuda", u"Ajuda"_s);
    btnAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    btnFechar = botao("btnFechar", u"&Fechar"_s);

    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(btnPesqForn, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqFornClick(); }); });
    // These two handlers run without guarded because their path through lookup returns before the
    // database is read; the three below load a list.
    connect(rb1, &QRadioButton::clicked, this, [this] { rbFornecedorClick(); });
    connect(rbFornecedor, &QRadioButton::clicked, this, [this] { rbFornecedorClick(); });
    connect(rbfabric, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rbfabricClick(); }); });
    connect(rbclasse, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rbclasseClick(); }); });
    connect(rbmarca, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rbmarcaClick(); }); });
    // close() therefore destroys the window, and opening it again starts from the defaults.
    setAttribute(Qt::WA_DeleteOnClose);
}

QString TrptRelProdutosII::Caption()
{
    return u":: Relatório Produtos II ::"_s;
}

void TrptRelProdutosII::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    // Set before FormShow, so a failed load is not repeated on later shows and a show event
    // arriving during the load does not start a second one.
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

bool TrptRelProdutosII::eventFilter(QObject *watched, QEvent *event)
{
    // The edit is only observed: the event goes on to normal handling, so the field still loses
    // focus as usual.
    if (watched == edtCodForn && event->type() == QEvent::FocusOut)
        ui::guarded([this] { edtCodFornExit(); });
    return QWidget::eventFilter(watched, event);
}

void TrptRelProdutosII::FormShow()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), usuario.userCode), true,
                         cbbFilial);
    cbbFilial->setCurrentIndex(0);
    // The window starts with the supplier and the three combos empty and disabled; they are
    // enabled through the radio clicks, which setChecked in the constructor does not emit.
    fornecedorHabilitado(false);
    for (QComboBox *c : {cbbFabricante, cbbClasse, cbbMarca}) {
        c->clear();
        c->setEnabled(false);
    }
}

// Clears code and name in both directions, so enabling the supplier also starts blank. edtNomeForn
// is never enabled here, since its text comes from a search or a lookup.
void TrptRelProdutosII::fornecedorHabilitado(bool on)
{
    edtCodForn->clear();
    edtNomeForn->clear();
    edtCodForn->setEnabled(on);
    btnPesqForn->setEnabled(on);
}

// Enables the chosen lookup with its list reloaded; the supplier and the other lookups are
// emptied and disabled.
void TrptRelProdutosII::lookup(QComboBox *escolhido, int qual)
{
    fornecedorHabilitado(false);
    for (QComboBox *c : {cbbFabricante, cbbClasse, cbbMarca}) {
        c->clear();
        c->setEnabled(false);
    }
    // A null choice only resets the fields, as rbFornecedorClick needs.
    if (!escolhido)
        return;
    // The blank entry comes first and becomes current when added to the empty combo, so
    // currentData stays an invalid QVariant until the user picks something.
    escolhido->addItem(QString(), QVariant());
    // The name is displayed and the code is kept as item data, which btnImprimirClick reads
    // through currentData, so no text has to be parsed.
    for (const auto &item : ListaAgrupamentoProdutosII(db_, db::currentCompany(), qual))
        escolhido->addItem(item.second, item.first);
    // Enabled last: if reading the list throws, the combo stays disabled.
    escolhido->setEnabled(true);
}

// Serves both "Por produto" and "Por fornecedor". The order matters, because lookup disables the
// supplier and would undo the second call if it ran last.
void TrptRelProdutosII::rbFornecedorClick()
{
    lookup(nullptr, 0);
    fornecedorHabilitado(true);
}

void TrptRelProdutosII::rbfabricClick()
{
    lookup(cbbFabricante, 1);
}

void TrptRelProdutosII::rbclasseClick()
{
    lookup(cbbClasse, 2);
}

void TrptRelProdutosII::rbmarcaClick()
{
    lookup(cbbMarca, 3);
}

void TrptRelProdutosII::btnPesqFornClick()
{
    // A cancelled search leaves the supplier as it was. The name is filled here too, since setText
    // raises no FocusOut and edtCodFornExit would not run for it.
    if (const auto f = EscolheFornecedor(db_, this)) {
        edtCodForn->setText(QString::number(f->codigo));
        edtNomeForn->setText(f->fantasia.trimmed());
    }
}

void TrptRelProdutosII::edtCodFornExit()
{
    const QString codigo = edtCodForn->text().trimmed();
    // Removing the code also removes the name, so the name of the previous supplier does not
    // remain beside an empty code.
    if (codigo.isEmpty()) {
        edtCodForn->clear();
        edtNomeForn->clear();
        return;
    }
    if (const auto nome = FantasiaFornecedor(db_, db::currentCompany(), codigo.toInt()))
        edtNomeForn->setText(*nome);
    else
        MensagemSistema(u"Fornecedor não encontrado!."_s, u"I"_s);
}

// Returns the finished document, or an empty one when the branch is missing, the query fails or no
// rows come back. With preview false the document is built and returned without opening a window.
report::Document TrptRelProdutosII::btnImprimirClick(bool preview)
{
    if (cbbFilial->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"A filial de consulta deve ser selecionada!"_s, u"I"_s);
        return {};
    }
    FiltroProdutosII f;
    f.empresa = db::currentCompany();
    f.filial = codigoItem(cbbFilial->currentText());
    const QString forn = edtCodForn->text().trimmed();
    // The supplier and the EAN are assigned only when filled in; otherwise the filter keeps its
    // own initial values.
    if (!forn.isEmpty())
        f.fornecedor = forn.toInt();
    // A combo that was emptied gives an invalid QVariant, so at most the lookup enabled by the
    // last click contributes a value.
    f.fabricante = cbbFabricante->currentData();
    f.classe = cbbClasse->currentData();
    f.marca = cbbMarca->currentData();
    if (const QString ean = edtEAN->text().trimmed(); !ean.isEmpty())
        f.ean = ean;
    // Not the same numbering as the qual argument of lookup, which has no value for the supplier:
    // "Por marca" loads its list with 3 but is sent as 4. The number goes to both the query and
    // the report builder, so the two must agree on it.
    f.tipo = rbFornecedor->isChecked() ? 1
             : rbfabric->isChecked()   ? 2
             : rbclasse->isChecked()   ? 3
             : rbmarca->isChecked()    ? 4
                                       : 0;
    db::RowSet rows;
    try {
        rows = ConsultaProdutosII(db_, f);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar consulta de produtos! Msg. Original: "_s +
                            errorMessage(e),
                        u"I"_s);
        return {};
    }
    if (rows.isEmpty()) {
        MensagemSistema(u"Não há dados para serem impressos!"_s, u"I"_s);
        return {};
    }
    // The issue time comes from the database server, not from the workstation clock.
    report::Document doc =
        ImprimeProdutosII(rows, f.tipo, cbbFilial->currentText(), db_.serverDateTime());
    if (preview)
        report::ShowPreview(doc, Caption(), this);
    return doc;
}

} // namespace tarvo::purchasing
