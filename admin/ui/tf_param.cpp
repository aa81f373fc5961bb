/*
 * Shows the system parameters of the current company and lets a user with the right change them.
 * Everything loaded sits in atual_; the fields are filled from it, an edit of a parameter goes
 * back into it through mudou, and saving adds the tax share grid, new passwords and unlocked
 * counters before checking and writing the whole. The window is either browsing or editing, and
 * defineEdicao is the one place that switches. After a switch or a changed value,
 * aplicaDependencias works out again which fields are enabled or visible, so it must run last.
 */
#include "admin/ui/tf_param.h"

#include "framework/app/rights.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/p05_scale.h"
#include "framework/core/scale.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// Asks the context again on each call instead of keeping a copy, so the caller gets whoever is
// signed in at that moment.
db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// A stored value and an option's value: the same text, or the same whole number ("01", 1).
// A typed null (a driver's null number) is no text, not "0".
QString textoDe(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The stored text is trimmed first. "01" equals "1" and an empty value equals an empty option, but
// "S" and "s" differ, and so do "1.0" and "1", because "1.0" is not a whole number.
bool mesmoValor(const QVariant &guardado, const QString &opcao)
{
    const QString g = textoDe(guardado);
    if (g == opcao)
        return true;
    // Both flags are needed: a text that is no number converts to 0, so without them "S" and "N"
    // would compare as equal.
    bool a = false, b = false;
    const qlonglong x = g.toLongLong(&a), y = opcao.toLongLong(&b);
    return a && b && x == y;
}

// Controls another parameter enables (or shows) from its value.
struct Dependencia {
    // Keys are written as table, dot, column, the same form used in controles_, edtSenhas and
    // atual_.valores. A misspelt key matches nothing and raises no error.
    QString controle;
    QString valor; // the value that enables
    QStringList dependentes;
    // When true the dependents are hidden while the rule does not hold; when false they stay
    // visible but disabled.
    bool visibilidade = false;
};

// Built once and then shared. A dependent appears under one rule only; if it were listed twice,
// the later rule would overwrite the earlier one in aplicaDependencias.
const QList<Dependencia> &dependencias()
{
    static const QList<Dependencia> lista{
        {u"VD_PARAMETRO.BLOQ_VDA_SLDVERBA"_s, u"S"_s, {u"VD_PARAMETRO.SENHA_VDA_SLDVERBA"_s}},
        {u"VD_PARAMETRO.HAB_NEGOCCMS_VDRDESC"_s, u"S"_s,
         {u"VD_PARAMETRO.TIPO_DESC_NEGOCCMS_VDRDESC"_s}, true},
        {u"VD_PARAMETRO.OBRIGA_CODBARRAS_PROD_SPAUT"_s, u"S"_s,
         {u"VD_PARAMETRO.TAM_COD_BARRAS_SEP_AUTO"_s}},
        {u"VD_PARAMETRO.BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT"_s, u"S"_s,
         {u"VD_PARAMETRO.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT"_s}},
        {u"VD_PARAMETRO.HAB_INS_EMB_AUTO"_s, u"S"_s, {u"VD_PARAMETRO.EMB_OBRIG_COMP"_s}},
        {u"CE_PARAMETRO.CONT_INVENT_USA_CONFERENCIA"_s, u"S"_s,
         {u"CE_PARAMETRO.MODO_OPER_INVENTARIO_APP_CONF"_s}},
        {u"CE_PARAMETRO.VASILHAME_CR_TIPO_CALCULO"_s, u"V"_s,
         {u"CE_PARAMETRO.VASILHAME_CR_COD_LSTPRC"_s}},
        {u"CC_PARAMETROS.VALIDA_FINANC_PEDIDO_RECEBTO"_s, u"S"_s,
         {u"CC_PARAMETROS.DIAS_ACEITE_PARCELAS"_s}},
        {u"CC_PARAMETROS.EXIBE_ESTOQUE_CD"_s, u"S"_s,
         {u"CC_PARAMETROS.EXIBE_PROD_SEM_ESTOQUE_CD"_s, u"CC_PARAMETROS.BLOQ_PED_SEM_ESTOQUE_CD"_s}}};
    return lista;
}

// These two keys get treatment beyond the table above: the first is forced by the bar-code search,
// the second is open to administrators only.
const QString kEanDuplicado = u"CE_PARAMETRO.HAB_CAD_DUP_EAN"_s;
const QString kPais = u"TPARAMETROS.PAIS_EXECUCAO"_s;

} // namespace

TF_param::TF_param(QWidget *parent) : TF_param(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the widgets but loads nothing; the data comes with the first show. The window keeps a
// reference to db, so the database must outlive it, and it deletes itself when closed unless the
// caller clears that attribute.
TF_param::TF_param(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"TF_param"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    // Makes an action and a button that work as one: the click triggers the action, and the button
    // follows the action's enabled state. Code therefore enables only the action.
    const auto botao = [&](const QString &texto, const QString &nome, const QKeySequence &tecla,
                           void (TF_param::*acao)()) {
        auto *a = new QAction(texto, this);
        a->setObjectName(u"act"_s + nome);
        a->setShortcut(tecla);
        // The action has to belong to the window for its shortcut to work, since it sits in no
        // menu or toolbar.
        addAction(a);
        // Captures acao by value, because this parameter is long gone when the action is
        // triggered.
        connect(a, &QAction::triggered, this, [this, acao] {
            tarvo::ui::guarded([this, acao] { (this->*acao)(); });
        });
        auto *b = new QPushButton(texto, this);
        b->setObjectName(u"btn"_s + nome);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        barra->addWidget(b);
        return a;
    };
    actAlterar = botao(u"Alterar"_s, u"Alterar"_s, QKeySequence(u"Ctrl+A"_s),
                       &TF_param::actAlterarExecute);
    actSalvar = botao(u"Salvar"_s, u"Salvar"_s, QKeySequence(u"Ctrl+S"_s),
                      &TF_param::actSalvarExecute);
    actCancelar = botao(u"Cancelar"_s, u"Cancelar"_s, QKeySequence(u"Ctrl+C"_s),
                        &TF_param::actCancelarExecute);
    barra->addStretch();
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    barra->addWidget(btnFechar);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { TfrmTemplateAjuda::ShowHelp(this); });
    barra->addWidget(btnAjuda);
    layout->addLayout(barra);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    layout->addWidget(pgcPrincipal, 1);
    // Runs before the signal below is connected, so index changes made while the pages are built
    // do not reach that handler.
    montaPaginas();
    // Entering "Estoque" or "Financ. CR/CP" shows its first inner page.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int i) {
        // Pages are recognised by their visible caption, so a renamed tab must be renamed here
        // too.
        const QString aba = pgcPrincipal->tabText(i);
        if (aba != u"Estoque"_s && aba != u"Financ. CR/CP"_s)
            return;
        // Only a tab widget directly under the page counts; one nested deeper belongs to an inner
        // page and keeps its position.
        if (auto *abas = pgcPrincipal->widget(i)->findChild<QTabWidget *>(
                QString(), Qt::FindDirectChildrenOnly))
            abas->setCurrentIndex(0);
    });
    // The folder where btnConfigurarBalancaClick looks for P05.INI and creates it when it is
    // absent.
    pastaBalanca = homePath(QString());
    // Opening a file and choosing a folder are kept as replaceable functions, so the code that
    // uses them does not depend on the desktop directly.
    abreArquivo = [](const QString &arquivo) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
    };
    escolhePasta = [this] {
        return QFileDialog::getExistingDirectory(this, u":: Diretório ::"_s);
    };
    resize(1000, 620);
}

TF_param::~TF_param()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    tarvo::ui::cutChildSignals(this);
}

QString TF_param::Caption()
{
    return u":: Parâmetros ::"_s;
}

// A window can be shown more than once, for example after being hidden. Loading only the first
// time keeps a later show from throwing away an edit in progress.
void TF_param::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!carregado_)
        tarvo::ui::guarded([this] { FormShow(); });
}

// Returns the first widget of the key, or its password field, or null when the key has neither. A
// column can be shown in several widgets, and the first is the one that gets the focus.
QWidget *TF_param::controle(const QString &chave) const
{
    const QList<QWidget *> lista = controles_.value(chave);
    if (!lista.isEmpty())
        return lista.first();
    return edtSenhas.value(chave);
}

void TF_param::FormShow()
{
    // Set before loading, so a load that fails is not started again by the next show event.
    carregado_ = true;
    const db::TRyApplicationContextUserData eu = usuarioAtual();
    const int empresa = db::currentCompany();
    // The administrator flag and the right to alter are read once here; a right changed while the
    // window is open takes effect in a new window.
    administrador_ = app::UsuarioEhAdministrador(db_, empresa, eu.userCode);
    podeAlterar_ = app::DireitosPorRotina(db_, eu.userCode, empresa, u"Principal"_s,
                                          RotinaParametrosSistema())
                       .alterar;
    carrega();
    defineEdicao(false);
    pgcPrincipal->setCurrentIndex(0);
}

// Replaces atual_ as a whole and refills the fields from it, so changes not yet saved are dropped.
// Starting an edit, saving and cancelling all come through here.
void TF_param::carrega()
{
    atual_ = LeParametrosSistema(db_, db::currentCompany());
    mostraValores();
    mostraPartilha();
    mostraIntegradores();
    // Relies on edtContadores holding a field for each counter of ContadoresSistema(); the pointer
    // is used without a check, so a new counter needs its field too.
    for (const DefinicaoContador &d : ContadoresSistema())
        edtContadores.value(d.contador)->setText(QString::number(atual_.contadores.value(d.contador)));
    // A stored password is never put in its field, only hinted at by the placeholder. An empty
    // field can therefore mean "unchanged" when saving.
    for (auto it = edtSenhas.begin(); it != edtSenhas.end(); ++it) {
        it.value()->clear();
        it.value()->setPlaceholderText(atual_.senhasGuardadas.contains(it.key())
                                           ? u"(senha gravada)"_s
                                           : QString());
    }
}

// Fills the widgets of all parameters from atual_. One key can have several widgets, and all of
// them get the same value.
void TF_param::mostraValores()
{
    for (auto it = controles_.begin(); it != controles_.end(); ++it) {
        const QVariant v = atual_.valores.value(it.key());
        for (QWidget *w : it.value()) {
            // Without the blocker, filling a widget would look like a user's edit and could write
            // back into atual_ halfway through the loop.
            const QSignalBlocker bloqueio(w);
            if (auto *combo = qobject_cast<QComboBox *>(w)) {
                int i = -1;
                // Stops at the first option that matches, so a stored "01" selects the option "1".
                // Options without data are skipped, which leaves the combo with no choice when
                // nothing is stored.
                for (int k = 0; k < combo->count() && i < 0; ++k)
                    if (!combo->itemData(k).toString().isEmpty() &&
                        mesmoValor(v, combo->itemData(k).toString()))
                        i = k;
                // A stored value the list does not name is shown as it is, never lost.
                if (i < 0 && !textoDe(v).isEmpty()) {
                    // The option added here stays in the combo, and a later load finds it by its
                    // data instead of adding it again.
                    combo->addItem(textoDe(v), textoDe(v));
                    i = combo->count() - 1;
                }
                combo->setCurrentIndex(i);
            } else if (auto *marca = qobject_cast<QCheckBox *>(w)) {
                // Splits the key at its first dot: the part before it is the table and the rest is
                // the column.
                const ParametroSistema *p =
                    ParametroDaColuna(it.key().section(u'.', 0, 0), it.key().section(u'.', 1));
                // The first option of a parameter is the one that means ticked. An unknown column,
                // which gives a null p, shows as not ticked.
                marca->setChecked(p && mesmoValor(v, p->opcoes.value(0).valor));
            } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                edit->setText(textoDe(v));
            }
        }
    }
    aplicaDependencias();
}

// Rebuilds the grid from scratch, so rows typed but not yet read by lePartilha are lost.
void TF_param::mostraPartilha()
{
    grdPartilha->setRowCount(0);
    for (const PartilhaIcms &l : std::as_const(atual_.partilha)) {
        const int r = grdPartilha->rowCount();
        grdPartilha->insertRow(r);
        grdPartilha->setItem(r, 0, new QTableWidgetItem(l.ano));
        // A percentage of 12.5 is shown as 12,50. A null one stays blank, so it can be told from a
        // real 0,00.
        grdPartilha->setItem(
            r, 1,
            new QTableWidgetItem(l.percentual.isNull()
                                     ? QString()
                                     : QString::number(l.percentual.toDouble(), 'f', 2)
                                           .replace(u'.', u',')));
    }
}

// Switches the integrator whose rows are shown. An origin the combo does not list leaves it
// without a choice, but still filters the grids.
void TF_param::escolheIntegrador(int codOrigem)
{
    origem_ = codOrigem;
    cbxIntegrador->setCurrentIndex(cbxIntegrador->findData(codOrigem));
    mostraIntegradores();
}

void TF_param::mostraIntegradores()
{
    // True only while the grids are being filled, so that changes made by this code can be told
    // from the user's. It is cleared at the end, so an early return added in between must clear it
    // as well.
    mostrandoIntegradores_ = true;
    const auto celula = [](const QString &texto, int indice, bool editavel) {
        auto *item = new QTableWidgetItem(texto);
        // Rows are filtered, so a row number is not a position in the list. With entries 0 and 1
        // of another integrator and entry 2 of this one, row 0 carries index 2, which leads back
        // to the right entry.
        item->setData(Qt::UserRole, indice);
        if (!editavel)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    grdIntegradores->setRowCount(0);
    for (int i = 0; i < atual_.integradores.size(); ++i) {
        const ParametroIntegrador &p = atual_.integradores.at(i);
        if (p.codOrigem != origem_)
            continue;
        const int r = grdIntegradores->rowCount();
        grdIntegradores->insertRow(r);
        grdIntegradores->setItem(r, 0, celula(QString::number(p.codDiv), i, false));
        grdIntegradores->setItem(r, 1, celula(p.nome, i, false));
        // The value is the only editable column here, as the price list is in the second grid; the
        // others identify the entry or come from it.
        grdIntegradores->setItem(r, 2, celula(p.valor, i, true));
        grdIntegradores->setItem(r, 3, celula(p.exibicao, i, false));
    }
    grdListasIntegrador->setRowCount(0);
    for (int i = 0; i < atual_.listasIntegradores.size(); ++i) {
        const ListaPrecoIntegrador &l = atual_.listasIntegradores.at(i);
        if (l.codOrigem != origem_)
            continue;
        const int r = grdListasIntegrador->rowCount();
        grdListasIntegrador->insertRow(r);
        grdListasIntegrador->setItem(r, 0, celula(QString::number(l.codUnidade), i, false));
        grdListasIntegrador->setItem(r, 1, celula(l.unidade, i, false));
        grdListasIntegrador->setItem(r, 2, celula(l.listaPreco, i, true));
    }
    // The price lists by unit belong to integrator 2 only.
    lblListasIntegrador->setVisible(origem_ == 2);
    grdListasIntegrador->setVisible(origem_ == 2);
    mostrandoIntegradores_ = false;
}

// The grid is the working copy of the tax shares during an edit, and atual_ learns of it only
// here. It has to run before the values are checked and saved.
void TF_param::lePartilha()
{
    atual_.partilha.clear();
    for (int r = 0; r < grdPartilha->rowCount(); ++r) {
        const auto texto = [&](int c) {
            // A cell that was never given an item returns null, which counts as empty text.
            return grdPartilha->item(r, c) ? grdPartilha->item(r, c)->text().trimmed() : QString();
        };
        const std::optional<double> v = ValorDigitado(texto(1));
        // A text that ValorDigitado gives no number for is kept as a null percentage and not as 0.
        // The row itself stays, even when both cells are empty.
        atual_.partilha.append({texto(0), v ? QVariant(*v) : QVariant()});
    }
}

// Switches between browsing and editing. It decides the broad state first and leaves the
// exceptions to aplicaDependencias at the end.
void TF_param::defineEdicao(bool editando)
{
    editando_ = editando;
    // Without the right to alter, this action stays disabled in both states.
    actAlterar->setEnabled(!editando && podeAlterar_);
    actSalvar->setEnabled(editando);
    actCancelar->setEnabled(editando);
    // Counters are locked even when an edit begins; only btnHabilitarAlteracaoClick opens them,
    // and the next call of this method locks them again.
    for (QLineEdit *e : std::as_const(edtContadores))
        e->setEnabled(false);
    btnHabilitarAlteracao->setEnabled(editando);
    // Enables all password fields alike. The one that depends on another parameter is corrected by
    // aplicaDependencias, so that call must come after this loop.
    for (QLineEdit *e : std::as_const(edtSenhas))
        e->setEnabled(editando);
    for (QPushButton *b : std::as_const(btnRemoverSenhas))
        b->setEnabled(editando);
    grdPartilha->setEditTriggers(editando ? QAbstractItemView::AllEditTriggers
                                          : QAbstractItemView::NoEditTriggers);
    for (QTableWidget *g : {grdIntegradores, grdListasIntegrador})
        g->setEditTriggers(editando ? QAbstractItemView::AllEditTriggers
                                    : QAbstractItemView::NoEditTriggers);
    btnAdicionarPartilha->setEnabled(editando);
    btnRemoverPartilha->setEnabled(editando);
    btnRestaurarMensagem->setEnabled(editando);
    aplicaDependencias();
}

// Works out the state of all parameter fields from atual_ and not from the widgets, so atual_ must
// hold the new value before the call. It can be repeated at any time with the same result.
void TF_param::aplicaDependencias()
{
    // A key missing from ativo has no rule against it and counts as allowed, and a key missing
    // from visivel is left as visible as it was.
    QHash<QString, bool> ativo, visivel;
    for (const Dependencia &d : dependencias()) {
        // With HAB_NEGOCCMS_VDRDESC at "N" the rule does not hold, so its dependent goes into
        // visivel as false and is hidden together with its label.
        const bool liga = mesmoValor(atual_.valores.value(d.controle), d.valor);
        for (const QString &dep : d.dependentes)
            (d.visibilidade ? visivel : ativo).insert(dep, liga);
    }
    // Bar-code search of order items: duplicate EANs must be allowed.
    const bool codigoBarras = mesmoValor(atual_.valores.value(u"VD_PARAMETRO.TIPO_PESQ_PROD"_s),
                                         u"1"_s);
    if (codigoBarras) {
        // The value is changed only during an edit; while browsing, the stored one is shown as it
        // is.
        if (editando_ && !mesmoValor(atual_.valores.value(kEanDuplicado), u"S"_s)) {
            // Stored before the combos move. If their change leads back into this method, the test
            // above no longer holds and the forcing does not repeat.
            atual_.valores.insert(kEanDuplicado, u"S"_s);
            for (QWidget *w : controles_.value(kEanDuplicado))
                if (auto *c = qobject_cast<QComboBox *>(w))
                    c->setCurrentIndex(c->findData(u"S"_s));
        }
        // Disabled so that the user cannot undo the forced value while the bar-code search is on.
        // It replaces whatever the rules put there.
        ativo.insert(kEanDuplicado, false);
    }
    for (auto it = controles_.begin(); it != controles_.end(); ++it) {
        bool pode = editando_ && ativo.value(it.key(), true);
        // The country needs an administrator on top of the edit; others see it but cannot change
        // it.
        if (it.key() == kPais)
            pode = pode && administrador_;
        for (QWidget *w : it.value()) {
            w->setEnabled(pode);
            if (visivel.contains(it.key()))
                w->setVisible(visivel.value(it.key()));
        }
        // The label is found by name, "lbl" plus the column, so it must be named that way to
        // disappear with its field.
        if (visivel.contains(it.key()))
            if (auto *rotulo = findChild<QLabel *>(u"lbl"_s + it.key().section(u'.', 1)))
                rotulo->setVisible(visivel.value(it.key()));
    }
    // This password depends on a rule but lives in edtSenhas, which the loop over controles_ does
    // not reach.
    if (QWidget *senha = edtSenhas.value(u"VD_PARAMETRO.SENHA_VDA_SLDVERBA"_s))
        senha->setEnabled(editando_ && ativo.value(u"VD_PARAMETRO.SENHA_VDA_SLDVERBA"_s, true));
    // Depends on the parameter alone and not on the edit, so the scale can be set up while
    // browsing too.
    btnConfigurarBalanca->setEnabled(
        mesmoValor(atual_.valores.value(u"VD_PARAMETRO.HAB_SEPARAUTOMAT"_s), u"S"_s));
}

// Takes a changed value into atual_ and then brings the rest of the window in line with it. A null
// origem means that the change came from code and no widget is skipped.
void TF_param::mudou(const QString &chave, const QVariant &valor, QWidget *origem)
{
    atual_.valores.insert(chave, valor);
    // The other view of the same column follows.
    for (QWidget *w : controles_.value(chave)) {
        // The widget being typed in already has the text; setting it again would move the cursor
        // to the end.
        if (w == origem)
            continue;
        const QSignalBlocker bloqueio(w);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setCurrentIndex(combo->findData(valor.toString()));
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setText(valor.toString());
    }
    aplicaDependencias();
}

// Chooses a value from code as if the user had picked it, in the widgets first and then in atual_.
void TF_param::escolhe(const QString &chave, const QString &valor)
{
    for (QWidget *w : controles_.value(chave)) {
        if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setCurrentIndex(combo->findData(valor));
        else if (auto *marca = qobject_cast<QCheckBox *>(w)) {
            const ParametroSistema *p =
                ParametroDaColuna(chave.section(u'.', 0, 0), chave.section(u'.', 1));
            marca->setChecked(p && p->opcoes.value(0).valor == valor);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setText(valor);
    }
    // Called even if the widgets sent their own signals: one that already showed this value sends
    // none, and a key without widgets has nobody to send it.
    mudou(chave, valor, nullptr);
}

// Opens a page by its path, outermost tab first. For "A|B" it looks up "A", turns to it, then
// looks up "A|B" inside. It stops quietly at the first part it cannot find, leaving the tabs
// opened so far.
void TF_param::abrePagina(const QString &pagina)
{
    QStringList partes = pagina.split(u'|');
    QTabWidget *abas = pgcPrincipal;
    QString caminho;
    for (const QString &parte : partes) {
        caminho = caminho.isEmpty() ? parte : caminho + u'|' + parte;
        QWidget *w = paginas_.value(caminho);
        if (!w)
            w = pgcPrincipal->findChild<QWidget *>(u"tbs"_s + parte);
        if (!w || !abas)
            return;
        // The outer tab has to change first: entering "Estoque" or "Financ. CR/CP" resets the
        // inner tabs to the first page, which would undo an inner choice already made.
        abas->setCurrentWidget(w);
        abas = w->findChild<QTabWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }
}

// Two keys stand for whole grids, since their data is not a single column. A key that has no field
// leaves the focus where it is.
void TF_param::focaChave(const QString &chave)
{
    if (chave == u"TRIBUTOS"_s)
        grdPartilha->setFocus();
    else if (chave == u"INTEGRADORES"_s)
        grdIntegradores->setFocus();
    else if (QWidget *w = controle(chave))
        w->setFocus();
}

// The page is opened before the focus is set, so that the field is on screen when it receives it.
void TF_param::mostraRecusa(const RecusaParametros &r)
{
    MensagemSistema(r.mensagem, r.tipo);
    abrePagina(r.pagina);
    focaChave(r.chave);
}

void TF_param::actAlterarExecute()
{
    if (editando_)
        return;
    // Checked here as well as through the disabled action, so the method holds its rule however it
    // is called.
    if (!podeAlterar_) {
        MensagemSistema(u"Usuário sem permissão para alterar os parâmetros."_s, u"I"_s);
        return;
    }
    // Reads the database again, so the edit starts from current values and not from those of the
    // first show. It comes before defineEdicao, which may already force a value into atual_.
    carrega();
    defineEdicao(true);
    pgcPrincipal->setCurrentIndex(0);
    if (QWidget *nome = controle(u"TPARAMETROS.NOMEFANTASIA"_s))
        nome->setFocus();
}

// Collects what is not yet in atual_, checks, writes, and goes back to browsing. On a refusal or
// an error it returns early, still editing, with the typed data in place.
void TF_param::actSalvarExecute()
{
    if (!editando_)
        return;
    pgcPrincipal->setCurrentIndex(0);
    lePartilha();
    // Cleared first, because an attempt that was refused leaves its entries behind and the user
    // may have emptied a field since.
    atual_.senhasNovas.clear();
    for (auto it = edtSenhas.begin(); it != edtSenhas.end(); ++it)
        if (!it.value()->text().isEmpty())
            atual_.senhasNovas.insert(it.key(), it.value()->text());
    // Only unlocked counters are sent, as typed text. If the administrator did not enable them,
    // the map stays empty.
    atual_.contadoresDigitados.clear();
    for (auto it = edtContadores.begin(); it != edtContadores.end(); ++it)
        if (it.value()->isEnabled())
            atual_.contadoresDigitados.insert(it.key(), it.value()->text());
    const int empresa = db::currentCompany();
    // Finds a refusal before anything is written. The write can still refuse by throwing, and both
    // ways end in mostraRecusa.
    if (const auto r = RecusaParametrosSistema(db_, empresa, atual_)) {
        mostraRecusa(*r);
        return;
    }
    try {
        GravaParametrosSistema(db_, empresa, usuarioAtual().userCode, atual_);
    } catch (const ParametrosRecusados &e) {
        mostraRecusa(e.recusa);
        return;
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    // Shows what was stored, empties the password fields and drops the lists gathered for this
    // save.
    carrega();
    defineEdicao(false);
    pgcPrincipal->setCurrentIndex(0);
}

// No copy of the old values is kept; the way back is to load them from the database again.
void TF_param::actCancelarExecute()
{
    if (!editando_)
        return;
    carrega();
    defineEdicao(false);
    pgcPrincipal->setCurrentIndex(0);
}

// Unlocks the counters for the current edit. It needs an edit, an administrator and a
// confirmation, in that order, so the question is put only to someone who may go on.
void TF_param::btnHabilitarAlteracaoClick()
{
    if (!editando_)
        return;
    if (!administrador_) {
        MensagemSistema(u"Esta operação é permitida somente ao administrador do sistema."_s,
                        u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Tem certeza que não tem nenhum usuário utilizando o sistema?"_s,
                            u"S"_s))
        return;
    for (const DefinicaoContador &d : ContadoresSistema()) {
        QLineEdit *e = edtContadores.value(d.contador);
        // Starts from the loaded number. Once enabled, all counters are sent on save, including
        // those left as they are.
        e->setText(QString::number(atual_.contadores.value(d.contador)));
        e->setEnabled(true);
    }
}

void TF_param::btnAdicionarPartilhaClick()
{
    if (!editando_)
        return;
    const int r = grdPartilha->rowCount();
    grdPartilha->insertRow(r);
    // Gives the new row empty items so that its cells exist from the start, and makes the first
    // one current, ready for the year.
    grdPartilha->setItem(r, 0, new QTableWidgetItem);
    grdPartilha->setItem(r, 1, new QTableWidgetItem);
    grdPartilha->setCurrentCell(r, 0);
}

void TF_param::btnRemoverPartilhaClick()
{
    // The current row is -1 when nothing is selected, for instance in an empty grid.
    if (!editando_ || grdPartilha->currentRow() < 0)
        return;
    grdPartilha->removeRow(grdPartilha->currentRow());
}

// Chooses by the stored scale type: "0" opens the configuration through BalancaConfigura and "1"
// opens P05.INI. Any other value, including none, does nothing.
void TF_param::btnConfigurarBalancaClick()
{
    const QString tipo = atual_.valores.value(u"VD_PARAMETRO.TIPO_BALSEPARAUTOMT"_s)
                             .toString()
                             .trimmed();
    // An unset type does not count as "0", because mesmoValor takes an empty text for no number.
    if (mesmoValor(tipo, u"0"_s)) {
        if (!BalancaConfigura(0, int(winId())))
            MensagemSistema(u"Erro na configuração da balança!"_s, u"I"_s);
        return;
    }
    if (!mesmoValor(tipo, u"1"_s))
        return;
    const QString arquivo = QDir(pastaBalanca).filePath(u"P05.INI"_s);
    try {
        // A file that exists is opened untouched. A new one is written only after the user agrees,
        // and refusing ends here without opening anything.
        if (!QFileInfo::exists(arquivo)) {
            if (!ConfirmacaoSistema(u"Deseja criar arquivo de configuração(serão destacadas"
                                    " configurações padrão ref. aos campos) ?"_s,
                                    u"S"_s))
                return;
            // The folder is passed with the platform's own separators, while arquivo keeps Qt's
            // forward slashes, which Qt accepts everywhere.
            CriaConfiguracaoP05Padrao(arquivo, QDir::toNativeSeparators(pastaBalanca));
        }
        abreArquivo(arquivo);
    } catch (const Error &) {
        MensagemSistema(u"Não foi possível encontrar de configuração da balança!"_s, u"E"_s);
    }
}

// Explains the two markers that the default text in btnRestaurarMensagemClick also uses, so a
// change to the markers concerns both.
void TF_param::btnAjudaMensagemClick()
{
    MensagemSistema(u"#VALOR -> Será impresso o valor do desconto concedido no formato 0.000,00\n"
                    "#DATA -> Será impressa a data de vencimento do boleto no formato dd/mm/yyyy"_s,
                    u"I"_s);
}

void TF_param::btnRestaurarMensagemClick()
{
    if (!editando_)
        return;
    if (!ConfirmacaoSistema(usuarioAtual().nickname.trimmed() +
                                u", deseja restaurar a mensagem padrão para impressão no boleto?"_s,
                            u"S"_s))
        return;
    // Changes only the fields and atual_. The default text reaches the database with actSalvar,
    // and cancelling the edit drops it.
    escolhe(u"CR_PARAMETROS.MSG_INST_CAIXA_DESC_TOTAL"_s,
            u"CONCEDER DESCONTO DE R$#VALOR ATÉ O DIA #DATA"_s);
}

} // namespace tarvo::admin::ui
