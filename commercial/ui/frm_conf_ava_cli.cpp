/*
 * Lets the user edit four fields of a customer record the caller already holds open, each change
 * going straight into that dataset's pending row. The constructor builds the widgets, fills the
 * account combo, has carrega show the stored values and then connects the user's edits to grava.
 * Both carrega and grava ask editando whether the record takes changes, so a record that is merely
 * being browsed is shown locked. Nothing is posted or cancelled here: closing just accepts the
 * dialog. The customer dataset is kept by reference and must outlive the dialog, while the
 * accounts are read during construction only.
 */
#include "commercial/ui/frm_conf_ava_cli.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_temp_actions.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Insert counts as well as Edit, so the settings can be filled in for a customer that has not been
// saved yet.
bool editando(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert;
}

} // namespace

TfrmConfAvaCli::TfrmConfAvaCli(db::Dataset &cliente, db::Dataset &contasDespesa, QWidget *parent)
    : QDialog(parent), cliente_(cliente)
{
    setObjectName(text("TfrmConfAvaCli"));
    setWindowTitle(Caption());
    actFechar = criaAcaoTemplate(this, text("actFechar"), text("Fechar"), {},
                                 QKeySequence(Qt::CTRL | Qt::Key_F));
    actAjuda =
        criaAcaoTemplate(this, text("actAjuda"), text("Ajuda"), {}, QKeySequence(Qt::Key_F1));
    connect(actFechar, &QAction::triggered, this, &QDialog::accept);
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });

    auto *layout = new QVBoxLayout(this);
    // Builds one Sim/Não pair and hands the buttons back through the reference parameters. Each
    // pair has its own button group, so answering one question does not clear the other.
    const auto grupo = [this, layout](const char *titulo, QRadioButton *&sim, QRadioButton *&nao,
                                      const char *nome) {
        auto *box = new QGroupBox(text(titulo), this);
        box->setObjectName(text(nome));
        auto *l = new QHBoxLayout(box);
        sim = new QRadioButton(text("Sim"), box);
        nao = new QRadioButton(text("Não"), box);
        auto *botoes = new QButtonGroup(box);
        botoes->addButton(sim);
        botoes->addButton(nao);
        l->addWidget(sim);
        l->addWidget(nao);
        l->addStretch(1);
        layout->addWidget(box);
    };
    grupo("Gera Receber", rdbGeraCRSim, rdbGeraCRNao, "rdgGeraCR");
    grupo("Gera Venda - Considera Rel.Vendas e não utiliza Vlr.Custo Movimento", rdbGeraVdaSim,
          rdbGeraVdaNao, "rdgGeraVda");
    auto *form = new QFormLayout;
    dblckContaDespesa = new QComboBox(this);
    dblckContaDespesa->setObjectName(text("dblckContaDespesa"));
    dblckContaDespesa->setMinimumWidth(300);
    // Row 0 is the "no account" choice. Its data is a null QVariant, so picking it writes null to
    // CLICTADESP.
    dblckContaDespesa->addItem(QString(), QVariant());
    // Accounts that are not open leave the combo with the blank row alone. The loop moves the
    // caller's cursor and leaves it at the end.
    if (contasDespesa.Active())
        for (contasDespesa.First(); !contasDespesa.Eof(); contasDespesa.Next())
            dblckContaDespesa->addItem(contasDespesa.FieldByName(text("DESCRICAO")).AsString(),
                                       contasDespesa.FieldByName(text("COD_CONTA")).AsInteger());
    form->addRow(text("Conta de Despesa"), dblckContaDespesa);
    dbedtHistPadrao = new QLineEdit(this);
    dbedtHistPadrao->setObjectName(text("dbedtHistPadrao"));
    form->addRow(text("Histórico Padrão"), dbedtHistPadrao);
    layout->addLayout(form);
    layout->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QAction *a : {actAjuda, actFechar}) {
        auto *b = new QPushButton(a->text(), this);
        // The button's name comes from the action's by swapping the three-letter prefix: actFechar
        // gives btnFechar.
        b->setObjectName(text("btn") + a->objectName().mid(3));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);

    carrega();
    const auto flag = [this](const char *campo, QRadioButton *sim) {
        // clicked arrives after the buttons have changed state, so one slot serves both: if Sim is
        // not checked, Não was the one pressed and N is stored.
        return [this, campo, sim] { grava(campo, sim->isChecked() ? text("S") : text("N")); };
    };
    for (auto [sim, nao, campo] : {std::tuple{rdbGeraCRSim, rdbGeraCRNao, "CLIGERCR"},
                                   std::tuple{rdbGeraVdaSim, rdbGeraVdaNao, "CLIGERVDA"}}) {
        connect(sim, &QRadioButton::clicked, this, flag(campo, sim));
        connect(nao, &QRadioButton::clicked, this, flag(campo, sim));
    }
    connect(dblckContaDespesa, &QComboBox::activated, this,
            [this] { grava("CLICTADESP", dblckContaDespesa->currentData()); });
    connect(dbedtHistPadrao, &QLineEdit::textEdited, this,
            [this](const QString &t) { grava("CLIHSTPDRDESP", t); });
}

QString TfrmConfAvaCli::Caption()
{
    return text(":: Configurações Avançadas ::");
}

void TfrmConfAvaCli::carrega()
{
    carregando_ = true;
    const auto v = [this](const char *campo) {
        const db::Field *f = cliente_.Active() ? cliente_.FindField(text(campo)) : nullptr;
        return f ? f->Value() : QVariant();
    };
    for (auto [sim, nao, campo] : {std::tuple{rdbGeraCRSim, rdbGeraCRNao, "CLIGERCR"},
                                   std::tuple{rdbGeraVdaSim, rdbGeraVdaNao, "CLIGERVDA"}}) {
        const QString s = v(campo).toString().trimmed();
        // Anything other than S or N, null included, leaves both buttons unchecked, so an
        // unanswered flag stays distinguishable from a No.
        sim->setChecked(s == QLatin1String("S"));
        nao->setChecked(s == QLatin1String("N"));
    }
    const QVariant conta = v("CLICTADESP");
    // findData returns -1 for an account that is not in the list, and max turns that into the
    // blank row 0. The stored code stays as it is until the user picks something.
    dblckContaDespesa->setCurrentIndex(
        conta.isNull() ? 0 : std::max(0, dblckContaDespesa->findData(conta.toInt())));
    dbedtHistPadrao->setText(v("CLIHSTPDRDESP").toString());
    // Only a record being edited takes changes.
    const bool pode = editando(cliente_);
    for (QWidget *w : {static_cast<QWidget *>(rdbGeraCRSim), static_cast<QWidget *>(rdbGeraCRNao),
                       static_cast<QWidget *>(rdbGeraVdaSim), static_cast<QWidget *>(rdbGeraVdaNao),
                       static_cast<QWidget *>(dblckContaDespesa)})
        w->setEnabled(pode);
    // Read-only rather than disabled, so a long history text can still be scrolled and copied.
    dbedtHistPadrao->setReadOnly(!pode);
    carregando_ = false;
}

void TfrmConfAvaCli::grava(const char *campo, const QVariant &valor)
{
    // Ignores calls made while carrega fills the widgets, which would write the loaded values
    // back, and calls on a record that is not in edit or insert state.
    if (carregando_ || !editando(cliente_))
        return;
    try {
        cliente_.FieldByName(text(campo)).SetValue(valor);
    } catch (const std::exception &e) {
        // A value the field refuses is reported here, because an exception must not leave a Qt
        // slot.
        MensagemSistema(errorMessage(e), text("E"));
    }
}

} // namespace tarvo::commercial
