// The counting window's record actions: new, alter, save, cancel, delete, process, K280 and
// the entry date.

#include "inventory/ui/frm_transacao_avulsa_contagem.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_db_tools.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/ry_check_combo.h"
#include "inventory/ui/abre_execucoes_custo_medio.h"
#include "inventory/ui/frm_status_itens_inventario.h"
#include "stock/average_cost_period.h"
#include "stock/manual_transaction.h"
#include "stock/ui/count_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

namespace tarvo::inventory {

namespace {

QString nickname()
{
    return db::currentNickname();
}

// The questions of the processing, as the clerk sees them.
class WindowAnswers : public stock::PerguntasProcessamentoContagem {
public:
    explicit WindowAnswers(QWidget *parent) : parent_(parent) {}
    int aplicacaoFechamento() override { return stock::PerguntaAplicacaoFechamentoCustoMedio(parent_); }
    bool contabilizaSaldoAtual() override
    {
        stock::TfrmAlteraSaldoAtual dialog(parent_);
        dialog.exec();
        return dialog.answer;
    }
    bool confirma(const QString &text) override { return ConfirmacaoSistema(text, QStringLiteral("S")); }

private:
    QWidget *parent_;
};

} // namespace

void TfrmTransacaoAvulsaContagem::actNovoExecute()
{
    if (editing_ || ui::acaoRetirada(actNovo))
        return;
    finishItemEdit(false);
    count_ = stock::TRyTransacaoContagem();
    count_.header = stock::NovaContagem(db_);
    count_.header.insert(QStringLiteral("COD_EMP"), db::currentCompany());
    count_.header.insert(QStringLiteral("DATA"), QDateTime(db_.serverDateTime().date(), QTime(0, 0)));
    configureInventory(false);
    count_.CarregaLocais(db_, db::currentCompany(), 0);
    processAfterSave_.baixa();
    setEditing(true);
    pgcPrincipal->setCurrentIndex(1);
    showCount();
    cbxFilial->setFocus();
}

void TfrmTransacaoAvulsaContagem::actAlterarExecute()
{
    if (editing_ || ui::acaoRetirada(actAlterar) || !header_->Active() || header_->IsEmpty())
        return;
    loadCurrentRow();
    if (count_.processed()) {
        MensagemSistema(nickname() + QStringLiteral(", alteração não permitida. Transação já foi "
                                                    "processada."),
                        QStringLiteral("E"));
        pgcPrincipal->setCurrentIndex(0);
        return;
    }
    processAfterSave_.baixa();
    setEditing(true);
    pgcPrincipal->setCurrentIndex(1);
    showCount();
}

void TfrmTransacaoAvulsaContagem::actCancelarExecute()
{
    if (!editing_)
        return;
    finishItemEdit(false);
    setEditing(false);
    processAfterSave_.baixa();
    loadCurrentRow();
}

void TfrmTransacaoAvulsaContagem::actExcluirExecute()
{
    if (editing_ || ui::acaoRetirada(actExcluir) || !header_->Active() || header_->IsEmpty())
        return;
    loadCurrentRow();
    if (count_.processed()) {
        MensagemSistema(nickname() + QStringLiteral(", exclusão não permitida. Transação já foi "
                                                    "processada. "),
                        QStringLiteral("E"));
        pgcPrincipal->setCurrentIndex(0);
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"), QStringLiteral("N")))
        return;
    QString error;
    if (!stock::ExcluiContagem(db_, db::currentCompany(), count_.number(), error)) {
        MensagemSistema(error, QStringLiteral("E"));
        return;
    }
    PesquisaTransacoes(false);
    loadCurrentRow();
}

bool TfrmTransacaoAvulsaContagem::validForSave()
{
    const stock::TRyInventId id = inventoryId(false);
    if (count_.inventoryType() == QLatin1String("T")) {
        const int other = stock::TRyConferenciaInventario::InventarioTotalAtivo(db_, inventoryId(true));
        if (other > 0) {
            MensagemSistema(QStringLiteral("Não é possível salvar o Inventário. Só é permitido que "
                                           "haja um Inventário Total ativo por filial e no momento "
                                           "essa filial possui o Inventário %1 ativo.")
                                .arg(other),
                            QStringLiteral("I"));
            return false;
        }
    }
    QStringList problems;
    if (id.branch <= 0)
        problems << QStringLiteral(" - Informe a Filial da transação de Contagem");
    if (!id.entryDate.isValid())
        problems << QStringLiteral(" - Informe a Data de Entrada da transação de Contagem");
    else if (id.entryDate.date() > db_.serverDateTime().date())
        problems << QStringLiteral(" - A Data de Entrada não pode ser maior que a data atual");
    if (!count_.header.value(QStringLiteral("DT_DOC")).toDateTime().isValid())
        problems << QStringLiteral(" - Informe a Data do Lançamento da transação de Contagem");
    if (count_.header.value(QStringLiteral("TIPO_ESTOQUE")).toString().trimmed().isEmpty())
        problems << QStringLiteral(" - Informe o Tipo de Estoque da transação de Contagem");
    if (count_.inventoryType() != QLatin1String("T") && count_.items.isEmpty())
        problems << QStringLiteral(" - Adicione ao menos um produto para a transação de Contagem");
    if (!count_.inventoryType().isEmpty() &&
        count_.header.value(QStringLiteral("APELIDO_INVENTARIO")).toString().trimmed().isEmpty())
        problems << QStringLiteral(" - É preciso preencher o campo Apelido para o inventário");
    if (!problems.isEmpty()) {
        MensagemSistema(nickname() + QStringLiteral(", há erros no preenchimento dos campos:\r\n") +
                            problems.join(QStringLiteral("\r\n")),
                        QStringLiteral("I"));
        return false;
    }
    if (count_.inventoryType() != QLatin1String("T") ||
        stock::TRyConferenciaInventario::TipoCustoContagem(db_) != 1)
        return true;
    const QString refusal = QStringLiteral(
        "O sistema está parametrizado para obter o custo médio para indicação no inventário, mas "
        "seu processamento não foi feito nas últimas 24 horas. Não é possível salvar o Inventário "
        "sem que o processamento seja feito.");
    while (!stock::TRyTransAvulsaEstoqueLanc::ExisteFechamentoEstoque(db_, id.company, id.branch,
                                                                      id.entryDate.date())) {
        if (!stock::TRyTransAvulsaEstoqueLanc::UsuarioAlteraFechamento(db_, id.company, userCode())) {
            MensagemSistema(refusal, QStringLiteral("I"));
            return false;
        }
        if (!ConfirmacaoSistema(refusal + QStringLiteral("\r\n\r\nDeseja abrir a tela para processar "
                                                         "o custo médio?"),
                                QStringLiteral("N")))
            return false;
        AbreExecucoesCustoMedio(db_, this);
    }
    return true;
}

bool TfrmTransacaoAvulsaContagem::actSalvarExecute()
{
    if (!editing_)
        return false;
    // A row in edit in the item grid is posted with the save.
    finishItemEdit(true);
    readHeaderControls();
    if (!validForSave())
        return false;
    const stock::TRyInventId id = inventoryId(false);
    if (stock::PeriodoFechadoCustoMedio(db_, id.company, id.branch, id.entryDate.date().year(),
                                        id.entryDate.date().month())) {
        MensagemSistema(nickname() + QStringLiteral(", período do lançamento com status FECHADO!"
                                                    "\rInserção não permitida."),
                        QStringLiteral("E"));
        edtData->setFocus();
        return false;
    }
    QString error;
    if (!count_.Grava(db_, error)) {
        MensagemSistema(error, QStringLiteral("E"));
        return false;
    }
    setEditing(false);
    const int number = count_.number();
    const bool process = processAfterSave_.consome();
    bool processed = true;
    if (process)
        processed = processStock();
    PesquisaTransacoes(false);
    header_->Locate(QStringLiteral("COD_LANC"), number);
    loadCurrentRow();
    return processed;
}

bool TfrmTransacaoAvulsaContagem::processStock()
{
    std::unique_ptr<stock::TRyTransAvulsaEstoqueLanc> lanc;
    try {
        lanc = std::make_unique<stock::TRyTransAvulsaEstoqueLanc>(
            newConnection ? newConnection() : db::TRyDbTools::NewConnection());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
        return false;
    }
    WindowAnswers answers(this);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QString name = db_.scalar(QStringLiteral("SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? "
                                                   "AND COD_USER = ?"),
                                    {db::currentCompany(), user.userCode})
                             .toString()
                             .trimmed();
    const stock::ResultadoProcessamentoContagem result = stock::ProcessaEstoqueContagem(
        *lanc, db::currentCompany(), count_.header.value(QStringLiteral("COD_DIV")).toInt(),
        count_.number(), name, answers);
    if (!result.processado)
        MensagemSistema(result.mensagem, result.erro ? QStringLiteral("E") : QStringLiteral("I"));
    return result.processado;
}

void TfrmTransacaoAvulsaContagem::actProcessarExecute()
{
    if (!editing_)
        return;
    finishItemEdit(true);
    readHeaderControls();
    stock::TRyInventId id = inventoryId(true);
    if (count_.items.isEmpty()) {
        if (!count_.inventoryType().isEmpty())
            MensagemSistema(QStringLiteral("Não é possível processar o Inventário, ele não possui "
                                           "nenhum item já contado."),
                            QStringLiteral("I"));
        return;
    }
    if (!validForSave())
        return;
    if (count_.number() == 0 &&
        count_.header.value(QStringLiteral("IMPORTACAO_PLANILHA")).toString() != QLatin1String("S")) {
        MensagemSistema(QStringLiteral("Não é permitido processar o Inventário antes que ele seja "
                                       "gravado."),
                        QStringLiteral("E"));
        return;
    }
    const QDate entry = id.entryDate.date();
    if (stock::PeriodoFechadoCustoMedio(db_, id.company, id.branch, entry.year(), entry.month())) {
        MensagemSistema(nickname() + QStringLiteral(", período do lançamento com status FECHADO!"
                                                    "\rProcessamento não permitido."),
                        QStringLiteral("E"));
        edtData->setFocus();
        return;
    }
    if (count_.mode() == QLatin1String("S")) {
        if (count_.ExisteItemEmContagem()) {
            MensagemSistema(QStringLiteral("Não é possível processar o Inventário, há item com a "
                                           "contagem em andamento."),
                            QStringLiteral("I"));
            return;
        }
        if (!TfrmStatusItensInventario::ConfirmaItensSemContagem(db_, id, count_, userCode(), this))
            return;
        fillItemGrid();
    }
    if (count_.mode() == QLatin1String("D")) {
        const QString refusal = stock::RecusaProcessamentoDetalhado(
            stock::TRyConferenciaInventario::ObtemStatus(db_, id, products()), id.closed);
        if (!refusal.isEmpty()) {
            MensagemSistema(refusal, QStringLiteral("I"));
            return;
        }
    }
    if (!ConfirmacaoSistema(nickname() + QStringLiteral(", tem certeza que deseja processar a "
                                                        "Transação? "),
                            QStringLiteral("N")))
        return;
    QString refusal;
    const bool k280 = count_.header.value(QStringLiteral("K280")).toString() == QLatin1String("S");
    const auto previousBalances = [this, &id, &entry] {
        const QHash<int, double> balances =
            stock::SaldosAnterioresFiscais(db_, id.company, id.branch, entry, products());
        for (stock::ItemContagem &item : count_.items)
            item.previousFiscal = balances.value(item.product);
    };
    if (!processAfterSave_.inicia(k280, entry, count_.header.value(QStringLiteral("MES_K280")).toInt(),
                                  count_.header.value(QStringLiteral("ANO_K280")).toInt(),
                                  previousBalances, refusal)) {
        MensagemSistema(refusal, refusal.startsWith(QLatin1String("ERRO")) ? QStringLiteral("E")
                                                                           : QStringLiteral("I"));
        return;
    }
    if (!actSalvarExecute()) {
        processAfterSave_.baixa();
        return;
    }
    MensagemSistema(QStringLiteral("Transação de Contagem foi processada com sucesso"), QStringLiteral("I"));
}

void TfrmTransacaoAvulsaContagem::btnK280Click()
{
    const QString stockType = count_.header.value(QStringLiteral("TIPO_ESTOQUE")).toString().trimmed();
    if (stockType != QLatin1String("1") && stockType != QLatin1String("2")) {
        MensagemSistema(QStringLiteral("Válido somente para movimentações fiscais!"), QStringLiteral("I"));
        return;
    }
    if (count_.processed())
        MensagemSistema(QStringLiteral("Transação encontra-se com o status de PROCESSADA. Não será "
                                       "possível alterar dados do Registro K280, somente consulta!"),
                        QStringLiteral("I"));
    db::Dataset period(nullptr, db::Dataset::Kind::Client);
    period.addFieldDef(QStringLiteral("MES_K280"), db::FieldType::Integer);
    period.addFieldDef(QStringLiteral("ANO_K280"), db::FieldType::Integer);
    period.addFieldDef(QStringLiteral("K280"), db::FieldType::String, 1);
    period.CreateDataSet();
    period.Append();
    for (const char *column : {"MES_K280", "ANO_K280", "K280"})
        period.FieldByName(QString::fromLatin1(column))
            .SetValue(count_.header.value(QString::fromLatin1(column)));
    period.Post();
    if (editing_)
        period.Edit();
    stock::TfrmTransacaoAvulsaContagemK280::Executa(db_, period, this);
    if (!editing_)
        return;
    if (period.State() != db::DatasetState::Browse)
        period.Post();
    for (const char *column : {"MES_K280", "ANO_K280", "K280"})
        count_.header.insert(QString::fromLatin1(column),
                             period.FieldByName(QString::fromLatin1(column)).Value());
}

void TfrmTransacaoAvulsaContagem::edtDataExit()
{
    if (!editing_ || loading_)
        return;
    readHeaderControls();
    const stock::TRyInventId id = inventoryId(true);
    const auto restore = [this] {
        count_.header.insert(QStringLiteral("DATA"), QDateTime(rememberedDate_, QTime(0, 0)));
        loading_ = true;
        edtData->setDate(rememberedDate_);
        loading_ = false;
    };
    if (!id.valid) {
        restore();
        return;
    }
    QDate posting = count_.header.value(QStringLiteral("DT_DOC")).toDateTime().date();
    if (!posting.isValid())
        posting = db_.serverDateTime().date();
    const QDate limited = stock::LimitaDataEntrada(
        id.entryDate.date(), posting,
        stock::HabContRetroMesAtual(db_, id.company, userCode()));
    count_.header.insert(QStringLiteral("DATA"), QDateTime(limited, QTime(0, 0)));
    loading_ = true;
    edtData->setDate(limited);
    loading_ = false;
    if (stock::TRyConferenciaInventario::TipoCustoContagem(db_) == 1 && !count_.items.isEmpty() &&
        limited != rememberedDate_) {
        if (!ConfirmacaoSistema(
                QStringLiteral("Ao alterar a Data de Entrada todos os itens dessa Transação terão o "
                               "Valor de Custo recalculado, esse processo pode ser demorado.\r\n\r\n"
                               "Confirma a alteração da Data de Entrada e o recálculo dos itens?"
                               "\r\n(Após o início o recálculo não poderá ser cancelado)"),
                QStringLiteral("N"))) {
            restore();
            return;
        }
        finishItemEdit(true);
        QList<double> costs;
        try {
            for (const stock::ItemContagem &item : count_.items)
                costs << stock::TRyConferenciaInventario::CustoProduto(db_, id.company, id.branch,
                                                                       limited, item.product);
        } catch (const std::exception &e) {
            MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
            restore();
            return;
        }
        for (int i = 0; i < costs.size(); ++i)
            count_.items[i].cost = costs.at(i);
        fillItemGrid();
    }
    rememberedDate_ = limited;
}

} // namespace tarvo::inventory
