#include "sales/cliente_pedido.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "logistics/itinerario_cliente.h"
#include "receivables/titulo_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/parametros_venda.h"
#include "sales/pedido_entrada.h"
#include "sales/pedido_estado.h"
#include "sales/regras_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/validacao_credito.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

const QString kCondicaoNaoDefinida =
    QStringLiteral("Condição de pagamento para o cliente não definida !");
const QString kClienteNaoUtilizavel =
    QStringLiteral("Cliente não pode ser utilizado nesta rotina, utilize janela de movimentação");

db::Field &campo(Tdm_venda &dm, const char *nome)
{
    return dm.tbPedido.FieldByName(QString::fromLatin1(nome));
}

// Writes to the header, which the window keeps in insert or edit state while keying.
void poe(Tdm_venda &dm, const char *nome, const QVariant &valor)
{
    if (dm.tbPedido.State() == db::DatasetState::Browse)
        dm.tbPedido.Edit();
    campo(dm, nome).SetValue(valor);
}

QString texto(Tdm_venda &dm, const char *nome)
{
    return campo(dm, nome).AsString().trimmed();
}

struct Cliente {
    bool existe = false;
    int codigo = 0;
    int vendedor = 0;
    int cpg = 0;
    int filgernf = 0;
    QString tipoVenda;
    QString obs;
    QString infDoc;
};

Cliente cliente(db::Database &db, int company, int codigo)
{
    Cliente c;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT VENDEDOR, CPG, FILGERNF, TIPO_VENDA, OBS_PED_VENDA, "
                               "INF_DOC_RELACIONAL FROM TCLIENTES "
                               "WHERE COD_EMP = ? AND COD_CLI = ?"),
                {company, codigo});
    if (!q.next())
        return c;
    c.existe = true;
    c.codigo = codigo;
    c.vendedor = q.value(0).toInt();
    c.cpg = q.value(1).toInt();
    c.filgernf = q.value(2).toInt();
    c.tipoVenda = q.value(3).toString();
    c.obs = q.value(4).toString();
    c.infDoc = q.value(5).toString().trimmed();
    return c;
}

Cliente clienteDoPedido(Tdm_venda &dm)
{
    return cliente(dm.Connection(), db::currentCompany(), campo(dm, "COD_CLI").AsInteger());
}

struct Condicao {
    int codigo = 0;
    int tipoVencimento = 0;
    int parcela = 0;
    int intervalo = 0;
    int diaSemana = 0;
    int diaFixo = 0;
};

// The condition with its first instalment row.
std::optional<Condicao> condicao(db::Database &db, int company, int codigo)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT C.COD_PAGTO, C.TIPO_VENCIMENTO, I.PARCELA, I.INTERVALO, "
                       "I.DIA_SEMANA_VENC, I.DIA_FIXO_VENC FROM TCPG C LEFT JOIN TCPG_ITENS I "
                       "ON I.COD_EMP = C.COD_EMP AND I.COD_PAGTO = C.COD_PAGTO "
                       "WHERE C.COD_EMP = ? AND C.COD_PAGTO = ? ORDER BY I.PARCELA"),
        {company, codigo});
    if (!q.next())
        return std::nullopt;
    return Condicao{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                    q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt()};
}

bool parcelasProprias(Tdm_venda &dm)
{
    return dm.tbpedido_parc.Active() && !dm.tbpedido_parc.IsEmpty();
}

// COD_PAGTO and, unless the order has its own instalments, DT_VECTO from the delivery date.
void aplicaCondicao(Tdm_venda &dm, const Condicao &c)
{
    poe(dm, "COD_PAGTO", c.codigo);
    if (parcelasProprias(dm))
        return;
    const QDate entrega = campo(dm, "DT_ENTREGA").AsDateTime().date();
    const QDate vencimento = receivables::RetornaVencimento(
        dm.Connection(), entrega, c.tipoVencimento, c.parcela, c.intervalo, c.diaSemana, c.diaFixo);
    poe(dm, "DT_VECTO",
        vencimento.isValid() ? QVariant(QDateTime(vencimento, QTime(0, 0))) : QVariant());
}

// Opens the condition and applies it; false after the condition message.
bool condicaoDoCliente(Tdm_venda &dm, int codigo)
{
    const auto c = condicao(dm.Connection(), db::currentCompany(), codigo);
    if (!c) {
        MensagemSistema(kCondicaoNaoDefinida, QStringLiteral("E"));
        return false;
    }
    aplicaCondicao(dm, *c);
    return true;
}

// The user's default movement type, when the window's list of sales movement types holds it.
int tipoMovtoPadrao(Tdm_venda &dm)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const int padrao = dm.Connection()
                           .scalar(QStringLiteral("SELECT TIPO_MOVTO_PADRAO FROM TUSUARIOS "
                                                  "WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                                   {u.companyCode, u.userCode})
                           .toInt();
    return TipoMovimentoPadrao(dm.adodtslckTipoMovVda, padrao);
}

bool mostraDesbloqueio(EstadoPedido &estado, const GanchosClientePedido &ganchos,
                       const QString &motivo)
{
    estado.DesbloqueioCliente = false;
    if (ganchos.DesbloqueiaCliente)
        ganchos.DesbloqueiaCliente(motivo);
    return estado.DesbloqueioCliente;
}

} // namespace

bool RegrasCreditoPedido(Tdm_venda &dm, EstadoPedido &estado, const GanchosClientePedido &ganchos)
{
    const QString hab = ParametrosVenda::le(dm.Connection()).HAB_REGRAS_PEDIDO;
    if (hab != QLatin1String("1") && hab != estado.ModoAberturaPedido)
        return true;
    return ValidaCreditoCliente(dm, estado, ganchos) ||
           VerificaDesbloqueioCliente(dm, estado, ganchos);
}

bool ValidaCreditoCliente(Tdm_venda &dm, EstadoPedido &estado, const GanchosClientePedido &ganchos)
{
    if (estado.OperacaoBrokerAtiva)
        return true;
    const int customer = campo(dm, "COD_CLI").AsInteger();
    ResultadoCredito r;
    try {
        r = ExecutaValidacaoCredito(dm.Connection(), db::currentCompany(), customer,
                                    campo(dm, "VR_PEDIDO").AsFloat(), dm.validacaoCredito);
    } catch (const std::exception &e) {
        // A failed check is no reason to sell: the error is shown and the credit stays refused.
        MensagemSistema(QStringLiteral("Erro ao validar o crédito do cliente! Msg. Original: ") +
                            db::originalMessage(e),
                        QStringLiteral("E"));
        return false;
    }
    if (r.aprovado)
        return true;
    if (ganchos.ExibeBloqueioVenda)
        ganchos.ExibeBloqueioVenda(customer, QString(), r.motivo);
    return false;
}

bool VerificaDesbloqueioCliente(Tdm_venda &dm, EstadoPedido &estado,
                                const GanchosClientePedido &ganchos)
{
    db::Database &db = dm.Connection();
    if (ParametrosVenda::le(db).HAB_DESB_PED_CRED != QLatin1String("S"))
        return false;
    const int customer = campo(dm, "COD_CLI").AsInteger();
    estado.ClienteAtivo = RetornaClienteAtivo(db, customer);
    estado.ClienteFlagCredito = RetornaFlagCliente(db, customer);
    const bool inativo = estado.ClienteAtivo.trimmed() == QLatin1String("N");
    const bool flag = estado.ClienteFlagCredito.trimmed() == QLatin1String("S");
    const QString porInatividade = QStringLiteral("Cliente Bloqueado por Inatividade");
    const QString porCredito = QStringLiteral("Cliente Bloqueado por regra de Crédito");
    QString motivo;
    if (inativo && flag) {
        estado.EtapaDesbloqueioCliente = 0;
        if (!mostraDesbloqueio(estado, ganchos, porInatividade))
            return false;
        estado.EtapaDesbloqueioCliente = 1;
        if (!mostraDesbloqueio(estado, ganchos, porCredito))
            return false;
        motivo = QStringLiteral("REGRA DE CREDITO E INATIVIDADE");
    } else if (inativo) {
        if (!mostraDesbloqueio(estado, ganchos, porInatividade))
            return false;
        motivo = QStringLiteral("INATIVIDADE");
    } else if (flag) {
        if (!mostraDesbloqueio(estado, ganchos, porCredito))
            return false;
        motivo = QStringLiteral("REGRA DE CREDITO");
    } else {
        return true;
    }
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    poe(dm, "MOT_BLOQ", motivo);
    poe(dm, "USU_DESBLOQ", u.nickname);
    poe(dm, "DAT_DESBLOQ", db::DataServidor(db));
    return true;
}

ResultadoClientePedido PreparaClientePedido(Tdm_venda &dm, EstadoPedido &estado,
                                            ListaPedidos &lista, const QString &codigoDigitado,
                                            const GanchosClientePedido &ganchos)
{
    const QString codigo = codigoDigitado.trimmed();
    if (codigo.isEmpty())
        return {};
    db::Database &db = dm.Connection();
    const int company = db::currentCompany();
    ExibeBotaoDocumentoRelacional(dm);
    estado.DesbloqueioCliente = false;
    const int customer = codigo.toInt();
    const Cliente cli = cliente(db, company, customer);
    const ResultadoClientePedido paraCliente{FocoCliente::CodigoCliente, false};

    if (lista.NovoPedido()) {
        if (!VerificaClienteGeraVendaCR(db, customer, company)) {
            MensagemSistema(kClienteNaoUtilizavel, QStringLiteral("E"));
            return paraCliente;
        }
        if (cli.cpg > 0) {
            const auto c = condicao(db, company, cli.cpg);
            if (!c) {
                MensagemSistema(kCondicaoNaoDefinida, QStringLiteral("E"));
                for (const char *f : {"COD_CLI", "COD_VEND"})
                    poe(dm, f, QVariant());
                return paraCliente;
            }
            aplicaCondicao(dm, *c);
        }
        poe(dm, "FLAG", QStringLiteral("N"));
        if (!estado.OperacaoBrokerAtiva)
            poe(dm, "TIPO_MOVTO", tipoMovtoPadrao(dm));
        if (codigo == QLatin1String("0")) {
            poe(dm, "COD_CLI", 0);
            poe(dm, "COD_VEND", 1);
        } else {
            poe(dm, "COD_CLI", customer);
            poe(dm, "COD_VEND", cli.existe ? QVariant(cli.vendedor) : QVariant());
            poe(dm, "GERAUTNF", cli.tipoVenda);
            if (!estado.OperacaoBrokerAtiva) {
                if (ParametrosVenda::le(db).FILIAL_ITINERARIO != QLatin1String("S")) {
                    if (cli.filgernf != 0)
                        poe(dm, "COD_DIV", cli.filgernf);
                } else {
                    QString erro;
                    const int filial =
                        logistics::RetornaFilialItinerarioCliente(db, company, customer, erro);
                    if (!erro.isEmpty()) {
                        MensagemSistema(erro, QStringLiteral("E"));
                        return {};
                    }
                    if (filial > 0)
                        poe(dm, "COD_DIV", filial);
                    else if (cli.filgernf > 0)
                        poe(dm, "COD_DIV", cli.filgernf);
                }
            }
            if (!RegrasCreditoPedido(dm, estado, ganchos))
                return {FocoCliente::CodigoCliente, true};
        }
        if (cli.cpg > 0 && !condicaoDoCliente(dm, cli.cpg))
            return paraCliente;
        ResultadoClientePedido r;
        if (codigo != QLatin1String("0") && !cli.existe) {
            MensagemSistema(QStringLiteral("Cliente não cadastrado"), QStringLiteral("I"));
            r.foco = FocoCliente::CodigoCliente;
        }
        if (const auto entrega = RetornaDataEntregaItinerario(db, company, customer))
            poe(dm, "DT_ENTREGA", QDateTime(*entrega, QTime(0, 0)));
        if (!cli.existe)
            return r;
        // Step 6 for a new order.
        if (cli.cpg > 0) {
            if (!condicaoDoCliente(dm, cli.cpg))
                return paraCliente;
            if (texto(dm, "OBS").isEmpty())
                AtribuiObservacaoCliente(dm);
        }
        return r;
    }

    // An existing order.
    const int pedido = campo(dm, "COD_PED").AsInteger();
    if (!lista.PedidoInfracommercePagtoAprovado(company, pedido) &&
        !RegrasCreditoPedido(dm, estado, ganchos)) {
        const bool novoCabecalho = dm.tbPedido.State() == db::DatasetState::Insert;
        return {novoCabecalho ? FocoCliente::CodigoCliente : FocoCliente::Observacao, true};
    }
    const int codCli = campo(dm, "COD_CLI").AsInteger();
    if (codCli <= 0)
        return {};
    const Cliente atual = cliente(db, company, codCli);
    if (!atual.existe)
        return {};
    if (dm.tbPedido.State() == db::DatasetState::Insert)
        poe(dm, "GERAUTNF", atual.tipoVenda);
    if (atual.cpg > 0) {
        const int cond =
            campo(dm, "COD_PAGTO").IsNull() ? atual.cpg : campo(dm, "COD_PAGTO").AsInteger();
        if (!condicaoDoCliente(dm, cond))
            return paraCliente;
        if (texto(dm, "OBS").isEmpty())
            AtribuiObservacaoCliente(dm);
    }
    return {};
}

bool VerificaClienteGeraVendaCR(db::Database &db, int customer, int company)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT CLIGERVDA, CLIGERCR FROM TCLIENTES "
                                         "WHERE COD_EMP = ? AND COD_CLI = ?"),
                          {company, customer});
    if (!q.next())
        return true;
    return q.value(0).toString().trimmed() == QLatin1String("S") &&
           q.value(1).toString().trimmed() == QLatin1String("S");
}

std::optional<QDate> RetornaDataEntregaItinerario(db::Database &db, int company, int customer)
{
    try {
        return logistics::RetornaDataEntregaItinerarioCliente(db, company, customer);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao consultar data de entrega do cliente! Msg. "
                                       "Original: ") +
                            db::originalMessage(e),
                        QStringLiteral("E"));
        return std::nullopt;
    }
}

bool DataEntregaSaida(Tdm_venda &dm)
{
    if (campo(dm, "DT_ENTREGA").IsNull()) {
        MensagemSistema(QStringLiteral("Data da entrega do pedido deve ser definida"),
                        QStringLiteral("I"));
        return false;
    }
    const Cliente cli = clienteDoPedido(dm);
    if (cli.cpg > 0)
        condicaoDoCliente(dm, cli.cpg);
    return true;
}

FocoCliente ObservacaoEntrada(Tdm_venda &dm)
{
    if (campo(dm, "COD_CLI").IsNull()) {
        MensagemSistema(QStringLiteral("Informe o Código do Cliente"), QStringLiteral("I"));
        return FocoCliente::CodigoCliente;
    }
    if (!VerificaClienteGeraVendaCR(dm.Connection(), campo(dm, "COD_CLI").AsInteger(),
                                    db::currentCompany())) {
        MensagemSistema(kClienteNaoUtilizavel, QStringLiteral("E"));
        return FocoCliente::CodigoCliente;
    }
    return FocoCliente::Nenhum;
}

bool VendedorClique(Tdm_venda &dm)
{
    if (campo(dm, "COD_CLI").IsNull() || campo(dm, "COD_CLI").AsInteger() == 0) {
        MensagemSistema(QStringLiteral("Informe o cliente!"), QStringLiteral("I"));
        return false;
    }
    return true;
}

void AtendimentoInternoClique(Tdm_venda &dm, bool marcado)
{
    const auto s = dm.tbPedido.State();
    if (s != db::DatasetState::Edit && s != db::DatasetState::Insert)
        return;
    if (!marcado) {
        poe(dm, "DESC_COMISSAO", 0);
        return;
    }
    const QVariant desconto = dm.Connection().scalar(
        QStringLiteral("SELECT DESC_COMISSAO FROM TPARAMETROS WHERE COD_EMP = ?"),
        {db::currentCompany()});
    poe(dm, "DESC_COMISSAO", desconto.isNull() ? QVariant(0) : desconto);
}

bool ExibeBotaoDocumentoRelacional(Tdm_venda &dm)
{
    if (campo(dm, "COD_CLI").IsNull())
        return false;
    return clienteDoPedido(dm).infDoc == QLatin1String("S") ||
           !texto(dm, "DOC_RELACIONADO").isEmpty();
}

void AtribuiObservacaoCliente(Tdm_venda &dm)
{
    if (dm.tbPedido.State() != db::DatasetState::Insert)
        return;
    const Cliente cli = clienteDoPedido(dm);
    if (!cli.obs.trimmed().isEmpty())
        poe(dm, "OBS", cli.obs);
}

void AtualizaVencimentoAtivacao(Tdm_venda &dm, const ListaPedidos &lista)
{
    if (lista.AlteraPedido() || !dm.tbPedido.Active() || dm.tbPedido.IsEmpty() ||
        dm.tbpedido_parc.Active())
        return;
    const Cliente c = clienteDoPedido(dm);
    if (!c.existe || c.cpg <= 0)
        return;
    const auto cond = condicao(dm.Connection(), db::currentCompany(), c.cpg);
    if (!cond)
        return;
    const QDate entrega = campo(dm, "DT_ENTREGA").AsDateTime().date();
    const QDate vencimento = receivables::RetornaVencimento(
        dm.Connection(), entrega, cond->tipoVencimento, cond->parcela, cond->intervalo,
        cond->diaSemana, cond->diaFixo);
    poe(dm, "DT_VECTO",
        vencimento.isValid() ? QVariant(QDateTime(vencimento, QTime(0, 0))) : QVariant());
}

} // namespace tarvo::sales
