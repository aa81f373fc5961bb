/*
 * Maintains the payment forms stored in PV_FPG, in one window that serves the receivables and the
 * payables side with different titles and rights items. One dataset, adodtsFpgto, feeds the search
 * grid and, through binder_, the editors of the detail page. The constructor builds the pages and
 * wires the signals; FormShow then sets the rights, runs the first search and fills the lookup
 * lists. A save copies the fields into a FormaPagto, has it validated, may stop to ask for the
 * bearer's password, and writes with GravaFormaPagto instead of posting the dataset. voltaLista
 * ends both saving and deleting by dropping the pending edit and reading the list again.
 */
#include "receivables/ui/frm_fpgto.h"

#include "framework/app/release_password_check.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "receivables/formas_pgto.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// The rights items of the two sides.
constexpr int kMenuFormas = 1;
constexpr int kItemFormasReceber = 9;
constexpr int kItemFormasPagar = 11;

// Turns a blank choice into a null value, so that optional keys have one form of "not chosen" in
// the save and in the password check. Text of spaces becomes null, while 0 is kept because its
// text is "0".
QVariant nuloSeVazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}

// Refills a combo from a query whose first column is the stored key and whose second is the text
// shown. Clearing first lets the same combo be filled again each time the window is shown.
void preencheLista(db::Database &db, QComboBox *combo, const QString &sql,
                   const QVariantList &params, const QString &erro, const QString &original)
{
    combo->clear();
    // The blank first row carries a null key, which lets the user leave the field without a
    // choice. It is added before the query runs, so it is there even when the query fails.
    combo->addItem(QString(), QVariant());
    try {
        QSqlQuery q = db.exec(sql, params);
        while (q.next())
            combo->addItem(q.value(1).toString(), q.value(0));
    } catch (const std::exception &e) {
        // The user is told here, where the name of the list is known. The exception still goes on
        // to the caller, so carregaListas stops at the first list that fails.
        MensagemSistema(erro + u"\n"_s + original + db::originalMessage(e), u"E"_s);
        throw;
    }
}

} // namespace

// Built on the first call and kept until the program ends, so all windows of this class share one
// check object and closing a window does not reset it.
app::ReleasePasswordCheck &Tfrm_Fpgto::verificacaoSenha()
{
    static app::ReleasePasswordCheck check;
    return check;
}

Tfrm_Fpgto::Tfrm_Fpgto(QWidget *parent)
    : Tfrm_Fpgto(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the window without opening the dataset; the first rows arrive when FormShow runs the
// search. The window deletes itself on close, so it has to be created with new.
Tfrm_Fpgto::Tfrm_Fpgto(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsFpgto(db)
{
    setObjectName(u"frm_Fpgto"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ModoContasReceber() ? CaptionReceber() : CaptionPagar());
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    adodtsFpgto.setSql(u"SELECT * FROM PV_FPG ORDER BY DESCRICAO"_s);
    setDataset(&adodtsFpgto);
    model()->setColumns({{u"COD_FPG"_s, u"Código"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"GERA_CR"_s, u"Gera Ctas. Receber"_s},
                         {u"CONSFLXCXA"_s, u"Consta no Fluxo de Caixa"_s}});
    // Must come before the connections below: their handlers use pgcDetalhe, tbsDetalhes and the
    // combos that montaDetalhe creates.
    montaDetalhe();
    // A code is searched as an exact number, so choosing Código clears the similarity box and
    // leaving it ticks the box again.
    connect(rdbOpc1, &QRadioButton::toggled, this, [this](bool codigo) {
        ckbPorSemelhanca->setChecked(!codigo);
    });
    // The handlers for new and edit call the template's versions and add to them. Those for save
    // and delete do the whole job themselves, since the record is written outside the dataset.
    rebindAction(actNovo, &Tfrm_Fpgto::actNovoExecute);
    rebindAction(actAlterar, &Tfrm_Fpgto::actAlterarExecute);
    rebindAction(actSalvar, &Tfrm_Fpgto::actSalvarExecute);
    rebindAction(actExcluir, &Tfrm_Fpgto::actExcluirExecute);
    // Removes the click connections this window already has on the box. The new handler calls
    // ckbTodosRegistrosClick itself, so an earlier connection to it would run it a second time.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            if (ckbTodosRegistros->isChecked())
                PesquisaFormasPagto(true);
        });
    });
    // Changing the main page brings the inner tabs back to the first one and works out again which
    // card fields apply to the record.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        pgcDetalhe->setCurrentWidget(tbsDetalhes);
        HabilitaCamposModalidade();
    });
    ui::registraInstanciaUnica(u"Tfrm_Fpgto"_s, this);
}

Tfrm_Fpgto::~Tfrm_Fpgto()
{
    // Uses the same name and pointer as the registration in the constructor, so that no entry is
    // left pointing at a destroyed window.
    ui::retiraInstanciaUnica(u"Tfrm_Fpgto"_s, this);
    // The dataset is a member and is destroyed before the base class deletes the child widgets.
    // Without this line the grid would still hold a model over a dataset that is gone.
    dbGridMain->setModel(nullptr);
}

QString Tfrm_Fpgto::CaptionReceber()
{
    return u":: Formas de Recebimento ::"_s;
}

QString Tfrm_Fpgto::CaptionPagar()
{
    return u":: Formas de Pagamento ::"_s;
}

// Builds the detail page from the outside in: the code and description on top, then the two inner
// tabs. ligaCampos comes last because it needs all the editors to exist.
void Tfrm_Fpgto::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QFormLayout;
    const auto line = [](const QString &name, QWidget *parent) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(name);
        return e;
    };
    edtCodigo = line(u"edtCodigo"_s, tbsDetalhe);
    edtDescricao = line(u"edtDescricao"_s, tbsDetalhe);
    topo->addRow(u"Código"_s, edtCodigo);
    topo->addRow(u"Descrição"_s, edtDescricao);
    layout->addLayout(topo);
    pgcDetalhe = new QTabWidget(tbsDetalhe);
    pgcDetalhe->setObjectName(u"pgcDetalhe"_s);
    // Both pages are created without a parent; addTab hands them to the tab widget, which then
    // owns them. Their order also gives the indexes, 0 for details and 1 for Zorbel, which
    // actSalvarExecute uses to open the page at fault.
    tbsDetalhes = new QWidget;
    tbsZorbel = new QWidget;
    pgcDetalhe->addTab(tbsDetalhes, u"...Detalhes..."_s);
    pgcDetalhe->addTab(tbsZorbel, u"...Zorbel..."_s);
    layout->addWidget(pgcDetalhe, 1);
    montaDetalhes();
    montaZorbel();
    ligaCampos();
}

void Tfrm_Fpgto::montaDetalhes()
{
    const auto line = [](const QString &name, QWidget *parent) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(name);
        return e;
    };
    auto *d = new QGridLayout(tbsDetalhes);
    edtDesconto = line(u"edtDesconto"_s, tbsDetalhes);
    chkGeraCr = new QCheckBox(u"Gera crédito"_s, tbsDetalhes);
    chkObs = new QCheckBox(u"Contem OBS."_s, tbsDetalhes);
    auto *cheque = new QGroupBox(u"Cheque (Leitura - CMC7)"_s, tbsDetalhes);
    auto *cl = new QHBoxLayout(cheque);
    rdbChequeSim = new QRadioButton(u"Sim"_s, cheque);
    rdbChequeNao = new QRadioButton(u"Não"_s, cheque);
    cl->addWidget(rdbChequeSim);
    cl->addWidget(rdbChequeNao);
    auto *fluxo = new QGroupBox(u"Considera no Fluxo de Caixa"_s, tbsDetalhes);
    auto *fl = new QHBoxLayout(fluxo);
    rdbFluxoSim = new QRadioButton(u"Sim"_s, fluxo);
    rdbFluxoNao = new QRadioButton(u"Não"_s, fluxo);
    fl->addWidget(rdbFluxoSim);
    fl->addWidget(rdbFluxoNao);
    edtCodIntCtb = line(u"edtCodIntCtb"_s, tbsDetalhes);
    edtDescricaoIntCtb = line(u"edtDescricaoIntCtb"_s, tbsDetalhes);
    chkHabTransf = new QCheckBox(
        u"Habilita transferência de título entre filiais (bases distintas)"_s, tbsDetalhes);
    cbbFilialDestino = new QComboBox(tbsDetalhes);
    cbbFilialDestino->setObjectName(u"cbbFilialDestino"_s);
    edtCodFilialDestino = line(u"edtCodFilialDestino"_s, tbsDetalhes);
    cbbPortador = new QComboBox(tbsDetalhes);
    cbbPortador->setObjectName(u"cbbPortador"_s);
    d->addWidget(new QLabel(u"% Desconto"_s, tbsDetalhes), 0, 0);
    d->addWidget(edtDesconto, 0, 1);
    d->addWidget(chkGeraCr, 0, 2);
    d->addWidget(chkObs, 0, 3);
    d->addWidget(cheque, 1, 0, 1, 2);
    d->addWidget(fluxo, 1, 2, 1, 2);
    d->addWidget(new QLabel(u"Cód. Int. CTB"_s, tbsDetalhes), 2, 0);
    d->addWidget(edtCodIntCtb, 2, 1);
    d->addWidget(new QLabel(u"Descrição CTB"_s, tbsDetalhes), 2, 2);
    d->addWidget(edtDescricaoIntCtb, 2, 3);
    d->addWidget(chkHabTransf, 3, 0, 1, 4);
    d->addWidget(new QLabel(u"Filial de destino"_s, tbsDetalhes), 4, 0);
    d->addWidget(cbbFilialDestino, 4, 1);
    d->addWidget(new QLabel(u"Código da filial no destino"_s, tbsDetalhes), 4, 2);
    d->addWidget(edtCodFilialDestino, 4, 3);
    d->addWidget(new QLabel(u"Portador Preferencial"_s, tbsDetalhes), 5, 0);
    d->addWidget(cbbPortador, 5, 1);
    // The password panel shares the row of the preferred bearer and stays hidden until a save
    // finds that the chosen bearer has a password.
    pnlSenha = new QWidget(tbsDetalhes);
    pnlSenha->setObjectName(u"pnlSenha"_s);
    auto *sl = new QHBoxLayout(pnlSenha);
    edtSenha = line(u"edtSenha"_s, pnlSenha);
    edtSenha->setEchoMode(QLineEdit::Password);
    auto *ok = new QPushButton(u"OK"_s, pnlSenha);
    ok->setObjectName(u"btnOkSenha"_s);
    sl->addWidget(new QLabel(u"Senha:"_s, pnlSenha));
    sl->addWidget(edtSenha);
    sl->addWidget(ok);
    d->addWidget(pnlSenha, 5, 2, 1, 2);
    pnlSenha->hide();
    connect(ok, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnOkSenhaClick(); }); });
    connect(edtSenha, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { btnOkSenhaClick(); }); });
    // Listens to toggled rather than clicked, so the two branch fields follow the box when code
    // changes its state as well as when the user clicks it.
    connect(chkHabTransf, &QCheckBox::toggled, this, [this](bool on) {
        cbbFilialDestino->setEnabled(on);
        edtCodFilialDestino->setEnabled(on);
    });
}

void Tfrm_Fpgto::montaZorbel()
{
    const auto combo = [](const QString &name, QWidget *parent) {
        auto *c = new QComboBox(parent);
        c->setObjectName(name);
        return c;
    };
    auto *z = new QFormLayout(tbsZorbel);
    cbbCredenciadora = combo(u"cbbCredenciadora"_s, tbsZorbel);
    cbbModalidade = combo(u"cbbModalidade"_s, tbsZorbel);
    // The number beside each text is the key of the item, not its position.
    // HabilitaCamposModalidade tests for 0 and 6, so a change of key here needs the same change
    // there.
    cbbModalidade->addItem(u"Nenhuma"_s, 0);
    cbbModalidade->addItem(u"Cartão PoS"_s, 6);
    cbbModalidade->addItem(u"Troca/Nota de Crédito"_s, 7);
    cbbTipoOperacao = combo(u"cbbTipoOperacao"_s, tbsZorbel);
    // Débito is listed first although its key is 2. Code that selects or reads an operation has to
    // go by the key, as the default in actNovoExecute does.
    cbbTipoOperacao->addItem(u"Débito"_s, 2);
    cbbTipoOperacao->addItem(u"Crédito"_s, 1);
    cbbFinalizadora = combo(u"cbbFinalizadora"_s, tbsZorbel);
    cbbBandeira = combo(u"cbbBandeira"_s, tbsZorbel);
    cbbBandeira->addItem(QString(), QVariant());
    // The brand codes are text, which keeps the leading zero: Visa is shown as "01 - Visa" and has
    // the key "01", not the number 1.
    for (const auto &[codigo, nome] : QList<std::pair<QString, QString>>{
             {u"01"_s, u"Visa"_s}, {u"02"_s, u"Mastercard"_s}, {u"03"_s, u"American Express"_s},
             {u"04"_s, u"Sorocred"_s}, {u"99"_s, u"Outros"_s}})
        cbbBandeira->addItem(codigo + u" - "_s + nome, codigo);
    z->addRow(u"Credenciadora do Cartão"_s, cbbCredenciadora);
    z->addRow(u"Modalidade de Pagamento Zorbel"_s, cbbModalidade);
    z->addRow(u"Tipo de operação Cartão PoS"_s, cbbTipoOperacao);
    z->addRow(u"Código de integração - Finalizadora Star-IT"_s, cbbFinalizadora);
    z->addRow(u"Bandeira do Cartão (NFC-e)"_s, cbbBandeira);
    // Connected after the items are added. Adding the first item changes the current index, and an
    // earlier connection would run HabilitaCamposModalidade while some of the combos it uses were
    // still null.
    connect(cbbModalidade, &QComboBox::currentIndexChanged, this,
            [this] { HabilitaCamposModalidade(); });
}

// Ties each editor to its column in adodtsFpgto. The window is the parent of the binder and
// deletes it. An editor added to the page also needs a line here, and its column needs one in
// actSalvarExecute to reach the saved record.
void Tfrm_Fpgto::ligaCampos()
{
    binder_ = new ui::DatasetEditorBinder(adodtsFpgto, this);
    binder_->bindDisplay(edtCodigo, u"COD_FPG"_s);
    binder_->bindText(edtDescricao, u"DESCRICAO"_s, true);
    binder_->bindNumber(edtDesconto, u"DESCONTO"_s, 2);
    binder_->bindCheck(chkGeraCr, u"GERA_CR"_s);
    binder_->bindCheck(chkObs, u"OBS"_s);
    binder_->bindRadios({{rdbChequeSim, u"S"_s}, {rdbChequeNao, u"N"_s}}, u"CHEQUE"_s);
    binder_->bindRadios({{rdbFluxoSim, u"S"_s}, {rdbFluxoNao, u"N"_s}}, u"CONSFLXCXA"_s);
    binder_->bindText(edtCodIntCtb, u"COD_INTCTB"_s, true);
    binder_->bindText(edtDescricaoIntCtb, u"DESCRICAO_INTCTB"_s, true);
    binder_->bindCheck(chkHabTransf, u"HAB_TRANSF_FILIAIS"_s);
    binder_->bindCombo(cbbFilialDestino, u"FILIAL_DESTINO_TRANSF"_s);
    binder_->bindNumber(edtCodFilialDestino, u"COD_INT_FILIAL_DESTINO_TRANSF"_s, 0);
    binder_->bindCombo(cbbPortador, u"COD_PORT_PREF"_s);
    binder_->bindCombo(cbbCredenciadora, u"COD_CRED"_s);
    binder_->bindCombo(cbbModalidade, u"MOD_PAGTO_PDV"_s);
    binder_->bindCombo(cbbTipoOperacao, u"TIPO_OPERACAO_CARTAO"_s);
    binder_->bindCombo(cbbFinalizadora, u"COD_INT_STARIT"_s);
    binder_->bindCombo(cbbBandeira, u"COD_BANDEIRA_CARTAO_NFCE"_s);
}

// Fills the lists in a fixed order: branches, card companies, finalizers, bearers. A failure in
// one leaves those after it untouched; if the card companies cannot be read on the first showing,
// the finalizer and bearer combos stay empty.
void Tfrm_Fpgto::carregaListas()
{
    db::Database &db = *adodtsFpgto.database();
    const int empresa = db::currentCompany();
    PreencheComboFiliais(db, EscopoUsuario(db), false, cbbFilialDestino);
    // Mended: the company is bound, not spliced into the text.
    preencheLista(db, cbbCredenciadora,
                  u"SELECT COD_CRED, DESCRICAO FROM PV_CREDENCIADORAS_CARTAO WHERE COD_EMP = ?"
                  " ORDER BY DESCRICAO"_s,
                  {empresa}, u"ERRO ao pesquisar Credenciadoras de Cartão!"_s,
                  u"Msg.Original: "_s);
    preencheLista(db, cbbFinalizadora,
                  u"SELECT COD_FINA, DESCRICAO FROM VD_ZPOSCS_FINALIZADORAS ORDER BY DESCRICAO"_s,
                  {}, u"ERRO ao pesquisar Cadastro de Finalizadoras de Cartão!"_s,
                  u"Msg.Original: "_s);
    preencheLista(db, cbbPortador,
                  u"SELECT DISTINCT COD_PORT, DESCRICAO FROM CX_PORTADOR WHERE COD_EMP = ?"
                  " ORDER BY DESCRICAO"_s,
                  {empresa}, u"ERRO ao pesquisar Cadastro de Portadores!"_s, u"Msg. Original: "_s);
}

// Prepares the window each time it is shown. The side is asked for again here, so the title and
// the rights item agree: item 9 for receivables or item 11 for payables.
void Tfrm_Fpgto::FormShow()
{
    const bool receber = ModoContasReceber();
    setWindowTitle(receber ? CaptionReceber() : CaptionPagar());
    setRoutine(receber ? u"Contas a Receber"_s : u"Contas a Pagar"_s, kMenuFormas,
               receber ? kItemFormasReceber : kItemFormasPagar);
    TfrmTempManut::FormShow();
    // The search runs outside the try block below, so its failure reaches the caller, while a
    // lookup list that cannot be read does not prevent the window from opening.
    PesquisaFormasPagto(true);
    try {
        carregaListas();
    } catch (const std::exception &) {
        // Shown already; the window stays open with what was loaded.
    }
}

void Tfrm_Fpgto::PesquisaFormasPagto(bool todos)
{
    QString sql = u"SELECT * FROM PV_FPG"_s;
    QVariantList params;
    const QString texto = edtTxtPesquisa->text().trimmed();
    const bool codigo = rdbOpc1->isChecked();
    // The filter adds each condition together with its value, because the question marks are
    // matched by position. Typing "dinheiro" with similarity on gives the company first and the
    // search pattern second.
    if (!todos) {
        sql += u" WHERE COD_EMP = ?"_s;
        params << db::currentCompany();
        if (codigo) {
            bool ok = false;
            // Text that is not a whole number, empty text included, searches for code -1. So "12"
            // looks for form 12, while "12a" still runs a valid query instead of raising an error.
            const int n = texto.toInt(&ok);
            sql += u" AND COD_FPG = ?"_s;
            params << (ok ? n : -1);
        } else if (ckbPorSemelhanca->isChecked()) {
            // This branch upper-cases both the column and the text, so capitals make no
            // difference. The exact branch below compares the upper-cased text with the column as
            // it is stored.
            sql += u" AND UPPER(DESCRICAO)"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND DESCRICAO = ?"_s;
            params << texto.toUpper();
        }
    }
    sql += codigo ? u" ORDER BY COD_FPG"_s : u" ORDER BY DESCRICAO"_s;
    // The dataset is closed before its text and parameters are replaced. The load after opening
    // brings the editors to the new current record.
    adodtsFpgto.Close();
    adodtsFpgto.setSql(sql);
    adodtsFpgto.setParams(params);
    adodtsFpgto.Open();
    binder_->load();
}

// Returns 0 when the dataset is closed or empty. Callers take 0 as "no record", so 0 cannot serve
// as the code of a real form.
int Tfrm_Fpgto::codigoAtual() const
{
    return adodtsFpgto.Active() && !adodtsFpgto.IsEmpty()
               ? adodtsFpgto.FieldByName(u"COD_FPG"_s).AsInteger()
               : 0;
}

void Tfrm_Fpgto::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    // The template may return without starting an insert; the defaults below must then not be
    // written over the record the dataset stands on.
    if (adodtsFpgto.State() != db::DatasetState::Insert)
        return;
    // The flags start as N, the mode as 0 (Nenhuma) and the card operation as 2 (Débito), matching
    // the keys of the radio buttons and combos.
    const QList<std::pair<const char *, QVariant>> padroes{
        {"COD_EMP", db::currentCompany()}, {"GERA_CR", u"N"_s},
        {"OBS", u"N"_s},                   {"HAB_TRANSF_FILIAIS", u"N"_s},
        {"CHEQUE", u"N"_s},                {"CONSFLXCXA", u"N"_s},
        {"MOD_PAGTO_PDV", 0},              {"TIPO_OPERACAO_CARTAO", 2}};
    for (const auto &[campo, valor] : padroes)
        adodtsFpgto.FieldByName(QLatin1String(campo)).SetValue(valor);
    // The fields were set directly in the dataset, so the editors are loaded from it now.
    // HabilitaCamposModalidade reads the combo, not the field, and therefore has to come after
    // this load.
    binder_->load();
    senhaConferida_ = false;
    pgcDetalhe->setCurrentWidget(tbsDetalhes);
    HabilitaCamposModalidade();
    edtDescricao->setFocus();
}

void Tfrm_Fpgto::actAlterarExecute()
{
    // A form already in use is refused before the template starts the edit, so the dataset is not
    // left in edit state. With no current record the code is 0 and the check is skipped.
    if (const int codigo = codigoAtual();
        codigo && FormaPagtoUtilizada(*adodtsFpgto.database(), db::currentCompany(), codigo)) {
        MensagemSistema(u"Alteração não permitida! Forma de Pagamento já utilizada."_s, u"E"_s);
        return;
    }
    TfrmTempManut::actAlterarExecute();
    senhaConferida_ = false;
    pgcDetalhe->setCurrentWidget(tbsDetalhes);
    HabilitaCamposModalidade();
    edtDescricao->setFocus();
}

// Decides from the chosen mode which card fields can be edited. With 6 (Cartão PoS) all four are
// enabled, with 7 just the finalizer, and with 0 none. A combo without a current item counts as 0.
// Disabled fields keep their values.
void Tfrm_Fpgto::HabilitaCamposModalidade()
{
    const int modalidade = cbbModalidade->currentData().toInt();
    const bool cartao = modalidade == 6;
    cbbTipoOperacao->setEnabled(cartao);
    cbbCredenciadora->setEnabled(cartao);
    cbbBandeira->setEnabled(cartao);
    cbbFinalizadora->setEnabled(modalidade != 0);
}

// Records the result in senhaConferida_ and does not save: after a correct password the user has
// to press save again. With no bearer chosen there is nothing to check and the result is true. The
// typed text is cleared in either case.
bool Tfrm_Fpgto::btnOkSenhaClick()
{
    const QVariant portador = nuloSeVazio(cbbPortador->currentData());
    senhaConferida_ = portador.isNull() ||
                      SenhaPortadorConfere(*adodtsFpgto.database(), verificacaoSenha(),
                                           db::currentCompany(), portador.toInt(),
                                           edtSenha->text());
    edtSenha->clear();
    if (senhaConferida_)
        pnlSenha->hide();
    else
        edtSenha->setFocus();
    return senhaConferida_;
}

// Brings the window back to the list after a save or a delete. The record was written outside the
// dataset, so a pending insert or edit is cancelled and the rows are read again. A code of 0 means
// there is no record to find.
void Tfrm_Fpgto::voltaLista(int codigo)
{
    if (adodtsFpgto.State() != db::DatasetState::Browse)
        adodtsFpgto.Cancel();
    PesquisaFormasPagto(true);
    if (codigo)
        adodtsFpgto.Locate(u"COD_FPG"_s, codigo);
    // Signals are held back so that this change of page does not run the handlers for a page
    // chosen by the user.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    // The search has already loaded the editors, but Locate may have moved to another row since
    // then.
    binder_->load();
}

void Tfrm_Fpgto::actSalvarExecute()
{
    const db::DatasetState estado = adodtsFpgto.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    db::Database &db = *adodtsFpgto.database();
    // Reads the dataset's fields rather than the controls, so a value counts here once the binder
    // has put it in the dataset. The description is the exception and is taken straight from its
    // editor.
    const auto v = [this](const char *c) { return adodtsFpgto.FieldByName(QLatin1String(c)).Value(); };
    FormaPagto f;
    // Code 0 marks a new form; an edit carries the code of the record being changed.
    f.codigo = estado == db::DatasetState::Edit ? v("COD_FPG").toInt() : 0;
    f.descricao = edtDescricao->text();
    f.cheque = v("CHEQUE").toString();
    f.fluxoCaixa = v("CONSFLXCXA").toString();
    f.geraCr = v("GERA_CR").toString() == u"S"_s;
    f.obs = v("OBS").toString() == u"S"_s;
    f.desconto = v("DESCONTO").toDouble();
    f.codIntCtb = v("COD_INTCTB").toString();
    f.descricaoIntCtb = v("DESCRICAO_INTCTB").toString();
    f.transfereFiliais = v("HAB_TRANSF_FILIAIS").toString() == u"S"_s;
    f.filialDestino = nuloSeVazio(v("FILIAL_DESTINO_TRANSF"));
    f.codigoFilialDestino = nuloSeVazio(v("COD_INT_FILIAL_DESTINO_TRANSF"));
    f.portadorPreferencial = nuloSeVazio(v("COD_PORT_PREF"));
    f.credenciadora = nuloSeVazio(v("COD_CRED"));
    f.modalidadePdv = v("MOD_PAGTO_PDV").toInt();
    f.tipoOperacaoCartao = v("TIPO_OPERACAO_CARTAO").toInt();
    f.codIntStarit = v("COD_INT_STARIT").toString();
    f.bandeiraNfce = v("COD_BANDEIRA_CARTAO_NFCE").toString();
    const ChecagemFormaPagto c = ValidaCampos(db, db::currentCompany(), f);
    if (!c.ok()) {
        MensagemSistema(c.mensagem, c.erro ? u"E"_s : u"I"_s);
        pgcDetalhe->setCurrentIndex(c.pagina);
        return;
    }
    // The password is asked for after validation and before anything is written. The method
    // returns with the dataset still in insert or edit state, so the typed data is kept and the
    // next save starts again from the top.
    if (!f.portadorPreferencial.isNull() && !senhaConferida_ &&
        PortadorTemSenha(db, db::currentCompany(), f.portadorPreferencial.toInt())) {
        pgcDetalhe->setCurrentWidget(tbsDetalhes);
        pnlSenha->show();
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    // The returned code is needed for a new form, which had 0 until now, so that voltaLista can
    // place the grid on it.
    const int codigo = GravaFormaPagto(db, db::currentCompany(), f);
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

void Tfrm_Fpgto::actExcluirExecute()
{
    const int codigo = codigoAtual();
    if (!codigo || !browseMode())
        return;
    db::Database &db = *adodtsFpgto.database();
    // Use is checked before the question is asked, so the user is not asked to confirm a deletion
    // that would then be refused.
    if (FormaPagtoUtilizada(db, db::currentCompany(), codigo)) {
        MensagemSistema(u"Exclusão não permitida! Forma de Pagamento já utilizada."_s, u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    ExcluiFormaPagto(db, db::currentCompany(), codigo);
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::receivables
