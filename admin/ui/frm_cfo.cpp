/*
 * Builds the maintenance window for the current company's TCFO rows on top of TfrmCadastroAdmin.
 * The constructor sets the right, the search options and the list's statement, then builds the
 * detail tab, whose editors are tied to the fields of registros through binder_. To save,
 * cadastro() gathers those fields into a CadastroCFO and gravaRegistro() hands it to GravaCFO with
 * the company and the author; deleting needs just the current row's key. Code that writes a field
 * directly calls binder_->load() afterwards, so that the editors show the new value.
 */
#include "admin/ui/frm_cfo.h"

#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// The letters S and N sit in the item data and the captions are for display. "Sim" is added first,
// so Qt makes it the current item until a record is loaded.
QComboBox *simNao(QWidget *parent, const QString &nome)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->addItem(u"Sim"_s, u"S"_s);
    c->addItem(u"Não"_s, u"N"_s);
    return c;
}

// The parent owns the check box, so the pointer the window keeps needs no delete.
QCheckBox *marca(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *c = new QCheckBox(texto, parent);
    c->setObjectName(nome);
    return c;
}

} // namespace

TfrmCFO::TfrmCFO(QWidget *parent) : TfrmCFO(db::TRyApplicationContext::ADOConnection(), parent) {}

// montaDetalhe() binds through binder_, which this class does not create, so it has to stay after
// the base's construction. Caption() is static and can therefore be passed to the base before this
// object exists.
TfrmCFO::TfrmCFO(db::Database &db, QWidget *parent)
    : TfrmCadastroAdmin(db, u"frmCFO"_s, Caption(), parent)
{
    const app::MenuRoutine direito = DireitoCadastroCFO();
    setRoutine(direito.system, direito.menu, direito.item);
    rdbOpc1->setText(u"Cód.Fiscal"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    // Two options are handed to configuraLista() below, so the third radio button is hidden and
    // the description is the initial choice.
    rdbOpc2->setChecked(true);
    // TIPO_MOVTO is computed: EST 'E' reads "Entradas", 'S' reads "Saídas", and another value
    // gives null because the CASE has no ELSE. The list after the statement fills its single ?
    // with the company. Rows with the same COD_FISCAL are ordered by COD_CFO, which is also the
    // key. The first option takes digits, the second any character.
    configuraLista(u"SELECT T.*, CASE T.EST WHEN 'E' THEN 'Entradas' WHEN 'S' THEN 'Saídas' END"
                   " AS TIPO_MOVTO FROM TCFO T WHERE T.COD_EMP = ?"_s,
                   {empresa()}, u" ORDER BY T.COD_FISCAL, T.COD_CFO"_s, u"COD_CFO"_s,
                   {{rdbOpc1, u"T.COD_FISCAL"_s, u"[0-9]*"_s}, {rdbOpc2, u"T.DESCRICAO"_s, {}}});
    // Each name must be a column the statement above returns; TIPO_MOVTO is its CASE expression,
    // shown in place of the raw EST letter.
    model()->setColumns({{u"COD_FISCAL"_s, u"Cód.Fiscal"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"TIPO_MOVTO"_s, u"Tipo.Movto."_s},
                         {u"CONTAS"_s, u"Gera Financ."_s},
                         {u"ESTORNO"_s, u"Estorno"_s},
                         {u"FORA_ESTADO"_s, u"Fora.Est."_s},
                         {u"DEVOLUCAO_PEDVDA"_s, u"Dev.Ped.Venda"_s},
                         {u"TRANSFERENCIA"_s, u"Transf.Filial"_s},
                         {u"COD_FISCAL_CP_TRANSF"_s, u"Cód.Fiscal.Transf.Filial"_s},
                         {u"HAB_PRECIFICACAO"_s, u"Hab. Precificação"_s},
                         {u"MOV_ESTOQUE"_s, u"Movimenta Estoque"_s},
                         {u"HAB_COMPRAS"_s, u"Hab. Compras"_s},
                         {u"HAB_DEV_TOTAL_NF"_s, u"Devolução Total NF"_s},
                         {u"HAB_IMPORTACAO"_s, u"Hab. Importação"_s},
                         {u"HAB_EXPORTACAO"_s, u"Hab. Exportação"_s}});
    montaDetalhe();
    // Points the Novo action at this class's method, which runs the inherited one first and then
    // fills in the defaults.
    rebindAction(actNovo, &TfrmCFO::actNovoExecute);
}

QString TfrmCFO::Caption()
{
    return u":: CFO ::"_s;
}

// Works in three passes: create the editors, place them on the grid, bind them to fields. A new
// column needs an editor and a binding here, a line in cadastro() so that it is saved, and a
// default in actNovoExecute() when it must not start empty.
void TfrmCFO::montaDetalhe()
{
    QWidget *p = tbsDetalhe;
    dbeCodigo = edicao(p, u"dbeCodigo"_s, 80, 0);
    dbeCodFis = edicao(p, u"dbeCodFis"_s, 80, 4);
    // The pattern also matches an empty text, so a blank code can reach gravaRegistro(), which
    // puts the focus back here when the save is refused.
    dbeCodFis->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), p));
    dbeDescricao = edicao(p, u"dbeDescricao"_s, 380, 40);
    dbcbEst = new QComboBox(p);
    dbcbEst->setObjectName(u"dbcbEst"_s);
    // The data letters are the ones the CASE in the list's statement tests.
    dbcbEst->addItem(u"Entrada"_s, u"E"_s);
    dbcbEst->addItem(u"Saída"_s, u"S"_s);
    dbckContas = marca(p, u"dbckContas"_s, u"Gera Contas no Financeiro"_s);
    dbckEstorno = marca(p, u"dbckEstorno"_s, u"Estorno"_s);
    dbcbForaEstado = simNao(p, u"dbcbForaEstado"_s);
    dbcbDevolucaoPedVda = simNao(p, u"dbcbDevolucaoPedVda"_s);
    dbckTransferencia = marca(p, u"dbckTransferencia"_s, u"Transferência"_s);
    dbeCodFiscalCpTransf = edicao(p, u"dbeCodFiscalCpTransf"_s, 80, 5);
    dbeCodFiscalDevol = edicao(p, u"dbeCodFiscalDevol"_s, 80, 5);
    dbckMovEstoque = marca(p, u"dbckMovEstoque"_s, u"Movimenta Estoque"_s);
    dbckDevTotalNf = marca(p, u"dbckDevTotalNf"_s, u"Devolução Total - NF"_s);
    dbcbPrecificacao = simNao(p, u"dbcbPrecificacao"_s);
    dbcbCompras = simNao(p, u"dbcbCompras"_s);
    dbcbImportacao = simNao(p, u"dbcbImportacao"_s);
    dbcbExportacao = simNao(p, u"dbcbExportacao"_s);
    dbcbLancamentoFiscal = simNao(p, u"dbcbLancamentoFiscal"_s);
    dbcbApuracaoCredito = simNao(p, u"dbcbApuracaoCredito"_s);
    const QString dica = u"Atualiza marcação \"Fiscal\" conforme parâmetro. \r\nVálido somente"
                         " para lançamentos de Entrada."_s;
    dbcbLancamentoFiscal->setToolTip(dica);
    dbcbApuracaoCredito->setToolTip(dica);
    dblcbContaContabil = new QComboBox(p);
    dblcbContaContabil->setObjectName(u"dblcbContaContabil"_s);
    dblcbContaContabil->setMinimumWidth(260);
    cxbtnLimparContaContabil = new QPushButton(u"Limpar"_s, p);
    cxbtnLimparContaContabil->setObjectName(u"cxbtnLimparContaContabil"_s);

    auto *g = new QGridLayout(p);
    int l = 0;
    // Places a label and its editor as a pair: `col` 0 uses grid columns 0 and 1, `col` 1 uses
    // columns 2 and 3. The row `l` is captured by reference, so the pair lands on the current row
    // and the caller advances it with ++l.
    const auto par = [&](const QString &rotulo, QWidget *w, int col) {
        g->addWidget(new QLabel(rotulo, p), l, col * 2);
        g->addWidget(w, l, col * 2 + 1);
    };
    par(u"Código"_s, dbeCodigo, 0);
    par(u"Cód.Fiscal"_s, dbeCodFis, 1);
    ++l;
    par(u"Descrição"_s, dbeDescricao, 0);
    par(u"Tipo de Operação"_s, dbcbEst, 1);
    ++l;
    // Check boxes carry their own text, so they go straight into the editor columns, 1 and 3,
    // without a label.
    g->addWidget(dbckContas, l, 1);
    g->addWidget(dbckEstorno, l, 3);
    ++l;
    par(u"Fora do Estado"_s, dbcbForaEstado, 0);
    par(u"Devolução de Pedido de Venda"_s, dbcbDevolucaoPedVda, 1);
    ++l;
    g->addWidget(dbckTransferencia, l, 1);
    par(u"CFOP Contra-Partida "_s, dbeCodFiscalCpTransf, 1);
    ++l;
    par(u"CFOP Devolução"_s, dbeCodFiscalDevol, 0);
    g->addWidget(dbckMovEstoque, l, 3);
    ++l;
    g->addWidget(dbckDevTotalNf, l, 1);
    par(u"Habilita Precificação"_s, dbcbPrecificacao, 1);
    ++l;
    par(u"Habilita Compras"_s, dbcbCompras, 0);
    par(u"Habilita Importação"_s, dbcbImportacao, 1);
    ++l;
    par(u"Habilita Exportação"_s, dbcbExportacao, 0);
    ++l;
    par(u"Desconsidera Processo \nde NF de Produtor Rural"_s, dbcbLancamentoFiscal, 0);
    // The note has no editor and spans both columns of the right-hand pair.
    g->addWidget(new QLabel(u"Somente para lançamentos feitos no \nmódulo de estoques - Entrada."_s,
                            p),
                 l, 2, 1, 2);
    ++l;
    par(u"Considera valor na apuração de crédito"_s, dbcbApuracaoCredito, 0);
    ++l;
    auto *conta = new QHBoxLayout;
    conta->addWidget(dblcbContaContabil);
    conta->addWidget(cxbtnLimparContaContabil);
    conta->addStretch();
    g->addWidget(new QLabel(u"Conta Contábil (Obrigações Acessórias)"_s, p), l, 0);
    g->addLayout(conta, l, 1, 1, 3);
    // The empty row below the last one and the empty column 4 take the spare space, which keeps
    // the editors together at the top left.
    g->setRowStretch(l + 1, 1);
    g->setColumnStretch(4, 1);

    // The key is bound for display: the user does not type it, and cadastro() leaves it out for a
    // new record.
    binder_->bindDisplay(dbeCodigo, u"COD_CFO"_s);
    binder_->bindText(dbeCodFis, u"COD_FISCAL"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindCombo(dbcbEst, u"EST"_s);
    binder_->bindCheck(dbckContas, u"CONTAS"_s);
    binder_->bindCheck(dbckEstorno, u"ESTORNO"_s);
    binder_->bindCombo(dbcbForaEstado, u"FORA_ESTADO"_s);
    binder_->bindCombo(dbcbDevolucaoPedVda, u"DEVOLUCAO_PEDVDA"_s);
    binder_->bindCheck(dbckTransferencia, u"TRANSFERENCIA"_s);
    binder_->bindText(dbeCodFiscalCpTransf, u"COD_FISCAL_CP_TRANSF"_s);
    binder_->bindText(dbeCodFiscalDevol, u"COD_FISCAL_DEVOL"_s);
    binder_->bindCheck(dbckMovEstoque, u"MOV_ESTOQUE"_s);
    binder_->bindCheck(dbckDevTotalNf, u"HAB_DEV_TOTAL_NF"_s);
    binder_->bindCombo(dbcbPrecificacao, u"HAB_PRECIFICACAO"_s);
    binder_->bindCombo(dbcbCompras, u"HAB_COMPRAS"_s);
    binder_->bindCombo(dbcbImportacao, u"HAB_IMPORTACAO"_s);
    binder_->bindCombo(dbcbExportacao, u"HAB_EXPORTACAO"_s);
    binder_->bindCombo(dbcbLancamentoFiscal, u"LANCAMENTO_FISCAL"_s);
    binder_->bindCombo(dbcbApuracaoCredito, u"CONSIDERA_APURACAO_CREDITO"_s);
    // The combo is still empty at this point; FormShow() gives it its items.
    binder_->bindCombo(dblcbContaContabil, u"COD_CONTA_CONTABIL"_s);
    connect(cxbtnLimparContaContabil, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { cxbtnLimparContaContabilClick(); }); });
}

// Refills the account list on each call, clearing it first so that items do not pile up, and runs
// the base's FormShow() last so that the items are in place when it takes over.
void TfrmCFO::FormShow()
{
    // The company's result accounts of the tax-obligation files.
    dblcbContaContabil->clear();
    // The blank item stands for "no account". Its empty data equals what
    // cxbtnLimparContaContabilClick() writes to the field.
    dblcbContaContabil->addItem(QString(), QString());
    // DISTINCT is needed because several result accounts may share one COD_CONTA_EFD, and rows
    // without one are left out.
    QSqlQuery q = database().exec(u"SELECT DISTINCT COD_CONTA_EFD FROM TS_CONTARESULTADO WHERE"
                                  " COD_EMP = ? AND EFD = 'S' AND COD_CONTA_EFD IS NOT NULL"
                                  " ORDER BY COD_CONTA_EFD"_s,
                                  {empresa()});
    while (q.next()) {
        // Trimmed so that padding from the column reaches neither the caption nor the value.
        const QString conta = q.value(0).toString().trimmed();
        dblcbContaContabil->addItem(conta, conta);
    }
    TfrmCadastroAdmin::FormShow();
}

// The inherited method starts the insert; if the dataset is not inserting afterwards, nothing is
// touched, so the defaults cannot overwrite an existing row.
void TfrmCFO::actNovoExecute()
{
    tarvo::ui::TfrmTempManut::actNovoExecute();
    if (!inserindo())
        return;
    // A default-constructed CadastroCFO is the source of the defaults, so changing them there
    // changes what a new record starts with.
    const CadastroCFO padrao;
    db::Dataset &d = registros;
    d.FieldByName(u"DESCRICAO"_s).SetAsString(QString());
    d.FieldByName(u"EST"_s).SetAsString(padrao.est);
    // The first entry spells out std::pair because the list's element type is deduced from it; the
    // plain braces after it are converted to that type.
    for (const auto &[campo, v] :
         {std::pair{u"CONTAS"_s, padrao.contas}, {u"ESTORNO"_s, padrao.estorno},
          {u"FORA_ESTADO"_s, padrao.foraEstado}, {u"DEVOLUCAO_PEDVDA"_s, padrao.devolucaoPedVda},
          {u"TRANSFERENCIA"_s, padrao.transferencia}, {u"MOV_ESTOQUE"_s, padrao.movEstoque},
          {u"HAB_DEV_TOTAL_NF"_s, padrao.habDevTotalNf},
          {u"HAB_PRECIFICACAO"_s, padrao.habPrecificacao}, {u"HAB_COMPRAS"_s, padrao.habCompras},
          {u"HAB_IMPORTACAO"_s, padrao.habImportacao}, {u"HAB_EXPORTACAO"_s, padrao.habExportacao},
          {u"LANCAMENTO_FISCAL"_s, padrao.lancamentoFiscal},
          {u"CONSIDERA_APURACAO_CREDITO"_s, padrao.consideraApuracaoCredito}})
        d.FieldByName(campo).SetAsString(v);
    // The fields were set behind the editors' back, so they are reloaded before the user starts
    // typing.
    binder_->load();
    dbeDescricao->setFocus();
}

// Outside an insert or edit the button does nothing, since the field can be written only while the
// record is open for change.
void TfrmCFO::cxbtnLimparContaContabilClick()
{
    if (!emEdicao())
        return;
    registros.FieldByName(u"COD_CONTA_CONTABIL"_s).SetAsString(QString());
    binder_->load();
}

// Reads the fields of registros, not the editors, so an edit counts once it has reached the
// dataset. On an insert codCfo keeps its initial value because the record has no key yet;
// otherwise it identifies the row being altered.
CadastroCFO TfrmCFO::cadastro() const
{
    CadastroCFO c;
    if (!inserindo())
        c.codCfo = registros.FieldByName(u"COD_CFO"_s).AsInteger();
    c.codFiscal = texto(u"COD_FISCAL"_s);
    c.descricao = texto(u"DESCRICAO"_s);
    c.est = texto(u"EST"_s);
    c.contas = texto(u"CONTAS"_s);
    c.estorno = texto(u"ESTORNO"_s);
    c.foraEstado = texto(u"FORA_ESTADO"_s);
    c.devolucaoPedVda = texto(u"DEVOLUCAO_PEDVDA"_s);
    c.transferencia = texto(u"TRANSFERENCIA"_s);
    c.codFiscalCpTransf = texto(u"COD_FISCAL_CP_TRANSF"_s);
    c.codFiscalDevol = texto(u"COD_FISCAL_DEVOL"_s);
    c.movEstoque = texto(u"MOV_ESTOQUE"_s);
    c.habDevTotalNf = texto(u"HAB_DEV_TOTAL_NF"_s);
    c.habPrecificacao = texto(u"HAB_PRECIFICACAO"_s);
    c.habCompras = texto(u"HAB_COMPRAS"_s);
    c.habImportacao = texto(u"HAB_IMPORTACAO"_s);
    c.habExportacao = texto(u"HAB_EXPORTACAO"_s);
    c.lancamentoFiscal = texto(u"LANCAMENTO_FISCAL"_s);
    c.consideraApuracaoCredito = texto(u"CONSIDERA_APURACAO_CREDITO"_s);
    c.codContaContabil = texto(u"COD_CONTA_CONTABIL"_s);
    return c;
}

// The key GravaCFO returns goes back to the base as the saved record's key. On any failure the
// code is tested again here, just to decide whether the focus belongs on its editor: "" or a code
// ValidaCodFiscal rejects moves it there, another cause leaves it where it was.
QVariant TfrmCFO::gravaRegistro()
{
    const CadastroCFO c = cadastro();
    try {
        return GravaCFO(database(), c, empresa(), autor());
    } catch (...) {
        // The refused code is shown trimmed, with the focus on it.
        if (!ValidaCodFiscal(c.codFiscal) || c.codFiscal.isEmpty())
            dbeCodFis->setFocus();
        // Rethrown with its original type, because the caller shows the refusal and keeps the
        // record in edit.
        throw;
    }
}

// Takes the key from the current row, so registros must still be on the record to delete. A
// refusal leaves as an exception for the base to show.
void TfrmCFO::excluiRegistro()
{
    ExcluiCadastroCFO(database(), empresa(), registros.FieldByName(u"COD_CFO"_s).AsInteger(),
                      autor());
}

} // namespace tarvo::admin::ui
