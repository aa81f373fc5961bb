/*
 * Collects the options for the handheld goal run and starts it. The "Tipo da Meta" radio buttons
 * drive the form: TipoMetaClick() rebuilds the two lower combos for the checked type, and
 * parametros() reads them only when that type is not seller alone. Processar() takes one snapshot
 * through parametros(), passes it with the current company to ProcessaMetasPda, and shows either
 * the refusal it returns, the success text or the exception's message. The constructor fills the
 * branch and seller lists once, while the other two are refilled on each change of type.
 */
#include "commissions/ui/frm_processa_meta_pda.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// Reads the user and company at each call, so lists refilled later follow the context of that
// moment.
app::LookupScope escopo(db::Database &db)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return app::lookupScope(db, db::currentCompany(), u.userCode);
}

// Takes the code from the item's data, not its text. A combo with no selection, or an item without
// data, gives 0.
int codigoDe(const QComboBox *c)
{
    return c->currentData().isNull() ? 0 : c->currentData().toInt();
}

} // namespace

TfrmProcessaMetaPDA::TfrmProcessaMetaPDA(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    // Closing the window destroys it, so a pointer kept by the opener dangles unless it is
    // guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmProcessaMetaPDA"_s);
    setWindowTitle(u":: Processa Meta Vendedor - AFV ::"_s);
    auto *layout = new QVBoxLayout(body());
    auto *g = new QGridLayout;
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    edtMesAno = new QLineEdit(body());
    edtMesAno->setObjectName(u"edtMesAno"_s);
    // With a mask, text() drops the blanks but keeps the separator: an untouched field reads "/",
    // which parametros() turns into an empty text.
    edtMesAno->setInputMask(u"99/9999;_"_s);
    edtMesAno->setMaximumWidth(90);
    edtDiasCorridos = new QLineEdit(body());
    edtDiasCorridos->setObjectName(u"edtDiasCorridos"_s);
    // The validator limits typing to 0 through 99 but still lets the field stay empty;
    // parametros() handles that case.
    edtDiasCorridos->setValidator(new QIntValidator(0, 99, edtDiasCorridos));
    edtDiasCorridos->setMaximumWidth(60);
    lblTipo = new QLabel(u"Tipo"_s, body());
    cbbTipo = new QComboBox(body());
    cbbTipo->setObjectName(u"cbbTipo"_s);
    lblSubTipo = new QLabel(u"SubTipo"_s, body());
    cbbSubTipo = new QComboBox(body());
    cbbSubTipo->setObjectName(u"cbbSubTipo"_s);
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbTipo, cbbSubTipo})
        c->setMinimumWidth(340);
    g->addWidget(new QLabel(u"Filial"_s, body()), 0, 0);
    g->addWidget(cbbFilial, 0, 1);
    g->addWidget(new QLabel(u"Vendedor"_s, body()), 1, 0);
    g->addWidget(cbbVendedor, 1, 1);
    g->addWidget(new QLabel(u"Mês e Ano"_s, body()), 2, 0);
    g->addWidget(edtMesAno, 2, 1);
    g->addWidget(new QLabel(u"Dias Corridos"_s, body()), 3, 0);
    g->addWidget(edtDiasCorridos, 3, 1);
    auto *tipo = new QGroupBox(u"Tipo da Meta "_s, body());
    auto *t = new QHBoxLayout(tipo);
    rdbVendedor = new QRadioButton(u"Vendedor"_s, tipo);
    rdbClasse = new QRadioButton(u"Vend x Classe"_s, tipo);
    rdbFabricante = new QRadioButton(u"Vend x Fabricante"_s, tipo);
    for (QRadioButton *r : {rdbVendedor, rdbClasse, rdbFabricante}) {
        t->addWidget(r);
        // clicked fires only on user action, so the setChecked() below does not run
        // TipoMetaClick(); the constructor calls it itself at the end. Clicking the button already
        // checked fires too, and resets both combos.
        connect(r, &QRadioButton::clicked, this, [this] { TipoMetaClick(); });
    }
    rdbVendedor->setChecked(true);
    g->addWidget(tipo, 4, 0, 1, 2);
    g->addWidget(lblTipo, 5, 0);
    g->addWidget(cbbTipo, 5, 1);
    g->addWidget(lblSubTipo, 6, 0);
    g->addWidget(cbbSubTipo, 6, 1);
    g->setColumnStretch(2, 1);
    layout->addLayout(g);
    btnProcessar = new QPushButton(u"Processar"_s, body());
    btnProcessar->setObjectName(u"btnProcessar"_s);
    auto *b = new QHBoxLayout;
    b->addWidget(btnProcessar);
    b->addStretch(1);
    layout->addLayout(b);
    layout->addStretch(1);
    connect(btnProcessar, &QPushButton::clicked, this, [this] { Processar(); });
    const app::LookupScope s = escopo(db_);
    PreencheComboFiliais(db_, s, true, cbbFilial);
    PreencheComboVendedores(db_, s, true, cbbVendedor);
    for (QComboBox *c : {cbbFilial, cbbVendedor})
        if (c->count() > 0)
            c->setCurrentIndex(0);
    // Brings labels, title and enabled state in line with the initially checked seller type.
    TipoMetaClick();
}

// Puts the two lower combos in the state the checked type needs. Seller alone leaves them empty
// and disabled; the other types fill the first with classes or makers and the second with
// merchandise.
void TfrmProcessaMetaPDA::TipoMetaClick()
{
    const bool vendedor = rdbVendedor->isChecked();
    // The list type is spelled out because labels and combos are different pointer types, from
    // which none could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{lblTipo, cbbTipo, lblSubTipo, cbbSubTipo})
        w->setEnabled(!vendedor);
    // Emptied before the early return, so no class or maker code from the earlier type stays
    // selected.
    cbbTipo->clear();
    cbbSubTipo->clear();
    if (vendedor) {
        lblTipo->setText(u"Tipo"_s);
        lblSubTipo->setText(u"SubTipo"_s);
        setWindowTitle(u":: Processa Meta Vendedor - AFV ::"_s);
        return;
    }
    const app::LookupScope s = escopo(db_);
    lblSubTipo->setText(u"Mercadoria"_s);
    PreencheComboGrupos(db_, s, true, cbbSubTipo);
    if (rdbClasse->isChecked()) {
        lblTipo->setText(u"Classe"_s);
        PreencheComboClasses(db_, s, true, cbbTipo);
        setWindowTitle(u":: Processa Meta Vendedor x Classe - AFV ::"_s);
    } else {
        lblTipo->setText(u"Fabricante"_s);
        PreencheComboFabricantes(db_, s, true, cbbTipo);
        setWindowTitle(u":: Processa Meta Vendedor x Fabricante - AFV ::"_s);
    }
    for (QComboBox *c : {cbbTipo, cbbSubTipo})
        if (c->count() > 0)
            c->setCurrentIndex(0);
}

ProcessamentoMetaPda TfrmProcessaMetaPDA::parametros() const
{
    ProcessamentoMetaPda p;
    // 0 is seller, 1 seller and class, 2 seller and maker. Processar() picks its error text by the
    // same numbers.
    p.tipo = rdbClasse->isChecked() ? 1 : rdbFabricante->isChecked() ? 2 : 0;
    p.filial = codigoDe(cbbFilial);
    p.vendedor = codigoDe(cbbVendedor);
    // For seller alone, dimensao and mercadoria keep the struct's initial values. Otherwise an
    // item text such as "012-ABC" gives the merchandise "012", with its leading zeros kept because
    // it stays text.
    if (p.tipo != 0) {
        p.dimensao = codigoDe(cbbTipo);
        // The merchandise as its code text; "000" for all.
        p.mercadoria = cbbSubTipo->currentText().section(u'-', 0, 0).trimmed();
        if (p.mercadoria.isEmpty())
            p.mercadoria = u"000"_s;
    }
    p.mesAno = edtMesAno->text().trimmed();
    if (p.mesAno == u"/")
        p.mesAno.clear();
    // A blank field leaves diasCorridos as the struct initialises it, while a typed 0 is assigned.
    if (!edtDiasCorridos->text().trimmed().isEmpty())
        p.diasCorridos = edtDiasCorridos->text().trimmed().toInt();
    return p;
}

// Runs the goals with the values on screen. A refusal puts the focus on the field it names and
// returns early; success and exceptions both go on to clear the status panel.
void TfrmProcessaMetaPDA::Processar()
{
    const ProcessamentoMetaPda p = parametros();
    const QString erro = p.tipo == 0   ? u"Erro ao processar Meta por Vendedor! Msg Org: "_s
                         : p.tipo == 1 ? u"Erro ao processar Meta por Vendedor x Classe! Msg"
                                         " Org: "_s
                                       : u"Erro ao processar Meta por Vendedor x Fabricante!"
                                         " Msg Org: "_s;
    try {
        // A result that tests true is a refusal carrying a message and a field name. Any field
        // other than "DiasCorridos" sends the focus to the month.
        if (const auto r = ProcessaMetasPda(db_, db::currentCompany(), p)) {
            MensagemSistema(r->mensagem, u"I"_s);
            (r->campo == u"DiasCorridos" ? edtDiasCorridos : edtMesAno)->setFocus();
            return;
        }
        MensagemSistema(u"Processamento finalizado com sucesso!"_s, u"I"_s);
    } catch (const std::exception &e) {
        MensagemSistema(erro + errorMessage(e), u"E"_s);
    }
    stbPainel0->clear();
}

} // namespace tarvo::commissions
