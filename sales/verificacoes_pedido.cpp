#include "sales/verificacoes_pedido.h"

#include "framework/app/step_log.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "receivables/titulo_pedido.h"
#include "sales/acesso_modulo_pda.h"
#include "sales/finalizacao_pedido.h"
#include "sales/item_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/parametros_venda.h"
#include "sales/pedido_entrada.h"
#include "sales/pedido_estado.h"
#include "sales/pedidos_complementares.h"
#include "sales/preco_item_pedido.h"
#include "sales/saldo_verba_vendedor.h"
#include "sales/tdm_venda.h"
#include "stock/product_helpers.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The item dataset's tag while the clerk keys items, and while code works on them.
constexpr int kTagDigitacao = 15;
constexpr int kTagCodigo = 0;

const QString kRascunhoAfv = u"PED RASCUNHO AFV"_s;

QString texto(const QSqlQuery &q, const char *coluna)
{
    return q.value(db::requireColumn(q.record(), QString::fromLatin1(coluna))).toString().trimmed();
}

// A yes/no column read by `sql`: on only when it holds 'S'.
bool ligado(db::Database &db, const QString &sql, const QVariantList &params)
{
    return db.scalar(sql, params).toString().trimmed() == u"S"_s;
}

db::Field &campo(ContextoVerificacaoPedido &ctx, const QString &nome)
{
    return ctx.dm.tbPedido.FieldByName(nome);
}

QString flagPedido(ContextoVerificacaoPedido &ctx, const QString &nome)
{
    return campo(ctx, nome).AsString().trimmed();
}

int inteiroPedido(ContextoVerificacaoPedido &ctx, const QString &nome)
{
    return campo(ctx, nome).AsInteger();
}

// The header stays in the state the window keeps it in; a browsed one is edited and posted.
void poe(db::Dataset &d, const QString &nome, const QVariant &valor)
{
    const bool navegando = d.State() == db::DatasetState::Browse;
    if (navegando)
        d.Edit();
    d.FieldByName(nome).SetValue(valor);
    if (navegando)
        d.Post();
}

void poePedido(ContextoVerificacaoPedido &ctx, const QString &nome, const QVariant &valor)
{
    poe(ctx.dm.tbPedido, nome, valor);
}

int empresa()
{
    return db::currentCompany();
}

// The release record of a granted supervisor release: who (nickname), when (server's day), why.
void registraDesbloqueio(ContextoVerificacaoPedido &ctx, const QString &motivo)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    poePedido(ctx, u"USU_DESBLOQ"_s, usuario.nickname);
    poePedido(ctx, u"DAT_DESBLOQ"_s, db::DataServidor(ctx.dm.Connection()));
    poePedido(ctx, u"MOT_BLOQ"_s, motivo);
}

void foco(ContextoVerificacaoPedido &ctx, FocoPedido alvo)
{
    if (ctx.ganchos.Foco)
        ctx.ganchos.Foco(alvo);
}

bool novoNaJanela(ContextoVerificacaoPedido &ctx)
{
    return ctx.dm.tbPedido.State() == db::DatasetState::Insert;
}

// The movement type of the header, as the checks read it.
struct TipoMovto {
    QString APELIDO, EXIGE_LIB_FAT, CONSIGNACAO, HAB_VENDA;
};

TipoMovto tipoMovto(ContextoVerificacaoPedido &ctx)
{
    QSqlQuery q = ctx.dm.Connection().exec(
        u"SELECT APELIDO, EXIGE_LIB_FAT, CONSIGNACAO, HAB_VENDA FROM VD_TIPOMOVTO"
        " WHERE COD_EMP = ? AND COD_TIPO_OP = ?"_s,
        {empresa(), inteiroPedido(ctx, u"TIPO_MOVTO"_s)});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
            q.value(2).toString().trimmed(), q.value(3).toString().trimmed()};
}

// The order's number as the pre-checks see it: the number the next draw should give for a new
// order (the unique keys of the save hold if another workstation takes it first).
std::optional<int> numeroVerificado(ContextoVerificacaoPedido &ctx)
{
    if (!novoNaJanela(ctx))
        return inteiroPedido(ctx, u"COD_PED"_s);
    int numero = 0;
    QString erro;
    if (!ProximoCodigoPedidoVenda(ctx.dm.Connection(), empresa(), numero, erro)) {
        MensagemSistema(erro, u"E"_s);
        return std::nullopt;
    }
    return numero;
}

// The order's number when `sql` (company, branch, number) finds it; 0 when the number could
// not be predicted (after its message: the chain stops); nullopt when nothing is found.
std::optional<int> encontraNumero(ContextoVerificacaoPedido &ctx, const QString &sql, int branch)
{
    const std::optional<int> numero = numeroVerificado(ctx);
    if (!numero)
        return 0;
    if (!ctx.dm.Connection().exec(sql, {empresa(), branch, *numero}).next())
        return std::nullopt;
    return numero;
}

bool inteiro(double quociente)
{
    return std::abs(quociente - std::round(quociente)) < 1e-9;
}

// Every item of the order, the items dataset left on the row it was on.
QList<ItemPedido> itens(ContextoVerificacaoPedido &ctx)
{
    return ItensDoPedido(ctx.dm.tbPed_item);
}

// Steps 1, 2 and 4 to 7 of the allowance balance, the order's use given by `uso` (computed
// only when the balance is checked at all).
bool saldoVerbaCobre(ContextoVerificacaoPedido &ctx, const std::function<double()> &uso)
{
    db::Database &db = ctx.dm.Connection();
    const int company = empresa();
    const int seller = inteiroPedido(ctx, u"COD_VEND"_s);
    const double limiteLido = ArredondaValor(
        db.scalar(u"SELECT VLR_LIM_NEG_VB FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                  {company, seller})
            .toDouble(),
        2);
    const double limite = limiteLido < 0 ? limiteLido : 0.0;
    if (limite == 0 && ctx.param.BLOQ_VDA_SLDVERBA == u"N"_s)
        return true;
    double usado = uso();
    if (usado == 0)
        return true;
    if (ConsideraPedidosAbertosVerba(db)) {
        // As the allowance has always counted them: the unit differences of the seller's open
        // orders of the branch, not multiplied by their quantities.
        usado = ArredondaValor(
            usado + db.scalar(u"SELECT SUM(ITE.VR_UNIT - ITE.VR_VENDA_ORIG) FROM PV_PED_ITEM ITE"
                              " INNER JOIN PV_PEDIDO PED ON (PED.COD_EMP = ITE.COD_EMP AND"
                              " PED.COD_PED = ITE.COD_PED) WHERE PED.COD_EMP = ? AND"
                              " PED.COD_DIV = ? AND PED.SITUACAO = 'A' AND PED.COD_VEND = ? AND"
                              " ITE.VR_UNIT <> ITE.VR_VENDA_ORIG AND ITE.CANCELADO = 'N'"_s,
                              {company, inteiroPedido(ctx, u"COD_DIV"_s), seller})
                        .toDouble(),
            4);
    }
    VerbaComercialVendedor verba;
    verba.ConsultaSaldoVerbaVendedor(db, company, seller);
    const double saldo = verba.SaldoVerba().toDouble();
    if (limite != 0)
        return saldo + usado >= limite;
    return usado >= 0 || (saldo > 0 && saldo >= -usado);
}

// Finalise step 14 and Save step 6: the allowance balance, or its release.
bool verbaLiberada(ContextoVerificacaoPedido &ctx)
{
    if (!VendedorUsaVerba(ctx.dm.Connection(), empresa(), inteiroPedido(ctx, u"COD_VEND"_s)) ||
        ctx.estado.DesbloqueioVerba)
        return true;
    return VerificaSaldoVerba(ctx) || DesbloqueiaVerba(ctx, ExclusaoItemVerba::MantemItens);
}

// Finalise step 16 and Save step 7: the credit rules and the minimum value, as
// HAB_REGRAS_PEDIDO asks ('1' every order, else only orders opened the way it names).
bool regrasCreditoPassam(ContextoVerificacaoPedido &ctx, bool salvando)
{
    const QString hab = ctx.param.HAB_REGRAS_PEDIDO;
    const bool aplicam = hab == u"1"_s || hab == ctx.estado.ModoAberturaPedido;
    bool credito = aplicam && !ctx.estado.DesbloqueioCliente;
    // An e-commerce order whose payment the integrator approved was credited there.
    if (credito && salvando &&
        ctx.lista.PedidoInfracommercePagtoAprovado(empresa(), inteiroPedido(ctx, u"COD_PED"_s)))
        credito = false;
    ctx.estado.ConfereCreditoNaGravacao = false;
    if (credito && !ctx.estado.OperacaoBrokerAtiva) {
        if (ValidaCreditoCliente(ctx.dm, ctx.estado, ctx.ganchos.cliente)) {
            // Approved on what stood before the save: the save reads it again under the
            // customer's lock in its transaction, where another desk's order cannot slip in.
            ctx.estado.ConfereCreditoNaGravacao = true;
        } else if (!VerificaDesbloqueioCliente(ctx.dm, ctx.estado, ctx.ganchos.cliente)) {
            foco(ctx, novoNaJanela(ctx) ? FocoPedido::CodigoCliente : FocoPedido::Observacao);
            return false;
        }
    }
    return !aplicam || VerificaValorMinimo(ctx);
}

// The save's own credit check refused the order (another desk's order took the credit since the
// chain checked it): the sale-block window with the rule's reason, as the chain's check shows it.
void creditoRecusadoNaGravacao(ContextoVerificacaoPedido &ctx, int cliente)
{
    if (ctx.ganchos.cliente.ExibeBloqueioVenda)
        ctx.ganchos.cliente.ExibeBloqueioVenda(cliente, QString(),
                                               ctx.estado.MotivoCreditoRecusado);
    foco(ctx, novoNaJanela(ctx) ? FocoPedido::CodigoCliente : FocoPedido::Observacao);
}

// Both chains work on the items themselves and give them back to the clerk however they end.
class CadeiaPedido {
public:
    explicit CadeiaPedido(ContextoVerificacaoPedido &ctx) : itens_(ctx.dm.tbPed_item)
    {
        itens_.SetTag(kTagCodigo);
        if (itens_.Active() && (itens_.State() == db::DatasetState::Edit ||
                                itens_.State() == db::DatasetState::Insert))
            itens_.Cancel();
    }
    ~CadeiaPedido() { itens_.SetTag(kTagDigitacao); }
    CadeiaPedido(const CadeiaPedido &) = delete;
    CadeiaPedido &operator=(const CadeiaPedido &) = delete;

private:
    db::Dataset &itens_;
};

bool filialEscolhida(ContextoVerificacaoPedido &ctx)
{
    if (!ctx.filialJanela.isNull() && ctx.filialJanela.toInt() > 0)
        return true;
    MensagemSistema(u"Necessário selecionar uma filial."_s, u"I"_s);
    foco(ctx, FocoPedido::Filial);
    return false;
}

bool gravou(ResultadoGravacaoPedido r)
{
    return r == ResultadoGravacaoPedido::Gravado;
}

// A new order saved: the window takes the next one, then the numbers generated are shown.
void proximoPedido(ContextoVerificacaoPedido &ctx, bool aposSalvar)
{
    if (ctx.ganchos.PreparaProximoPedido)
        ctx.ganchos.PreparaProximoPedido(aposSalvar);
    if (ctx.param.EXIBE_MSG_NUMPED_FINAL == u"S"_s &&
        !ctx.estado.PedidosGerados.trimmed().isEmpty())
        MensagemSistema(u"Pedido(s) gerado(s) : "_s + ctx.estado.PedidosGerados, u"I"_s);
}

} // namespace

// ------------------------------------------------------------------------------ parameters

ParametrosVerificacaoPedido ParametrosVerificacaoPedido::le(db::Database &db, int company, int user)
{
    ParametrosVerificacaoPedido p;
    {
        const ParametrosVenda v = ParametrosVenda::le(db);
        p.OBG_LOTE_FAT = v.OBG_LOTE_FAT;
        p.HAB_CONF_FAT_UNID_MULT = v.HAB_CONF_FAT_UNID_MULT;
        p.OBRIG_DIG_CXA_PAL = v.OBRIG_DIG_CXA_PAL;
        p.TOT_PED_ZERO = v.TOT_PED_ZERO;
        p.BLOQ_DT_ENTREGA = v.BLOQ_DT_ENTREGA;
        p.PERC_LUCRO_MIN_PED = v.PERC_LUCRO_MIN_PED;
        p.TIPO_BLOQ_MARGEM_LUCRO_MIN_PED = v.TIPO_BLOQ_MARGEM_LUCRO_MIN_PED;
        p.VLD_ESTOQ_ITEM = v.VLD_ESTOQ_ITEM;
        p.VALIDA_LOTE_VALIDADE_MANUAL = v.VALIDA_LOTE_VALIDADE_MANUAL;
        p.HABTRCDEV = v.HABTRCDEV;
        p.BLOQ_VDA_SLDVERBA = v.BLOQ_VDA_SLDVERBA;
        p.HAB_REGRAS_PEDIDO = v.HAB_REGRAS_PEDIDO;
        p.BLOQ_PED_VLR_MIN = v.BLOQ_PED_VLR_MIN;
        p.VLT_TOT_PED_CLI_DIA = v.VLT_TOT_PED_CLI_DIA;
        p.VLR_MIN_FAT_PED = ArredondaValor(v.VLR_MIN_FAT_PED, 2);
        p.HAB_DATA_FATURAMENTO = v.HAB_DATA_FATURAMENTO;
        p.ALTERA_DATA_FATURAMENTO = v.ALTERA_DATA_FATURAMENTO;
        p.BLOQ_ALT_EMPROCESSO = v.BLOQ_ALT_EMPROCESSO;
        p.EXIBE_MSG_NUMPED_FINAL = v.EXIBE_MSG_NUMPED_FINAL;
        p.TIPO_MOVTO_CONSIGNADO = v.TIPO_MOVTO_CONSIGNADO;
    }
    {
        QSqlQuery q = db.exec(u"SELECT * FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company});
        if (q.next()) {
            p.FINALIZA_PED_VENDA_WMS = texto(q, "FINALIZA_PED_VENDA_WMS");
            p.HAB_RASCUNHOPED_AFV = texto(q, "HAB_RASCUNHOPED_AFV");
        }
    }
    QSqlQuery q = db.exec(u"SELECT HAB_FAT_FORAMULTIPLOS_FATOR_PE, HAB_LIB_FAT_TP_MOVTO FROM"
                          " TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                          {company, user});
    if (q.next()) {
        p.HAB_FAT_FORAMULTIPLOS_FATOR_PE = q.value(0).toString().trimmed();
        p.HAB_LIB_FAT_TP_MOVTO = q.value(1).toString().trimmed();
    }
    return p;
}

bool UsuarioLiberaTipoMovimento(db::Database &db, int company, int user)
{
    return ligado(db,
                  u"SELECT HAB_LIB_FAT_TP_MOVTO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                  " COD_USER = ?"_s,
                  {company, user});
}

QString MensagemSemPermissaoTipoMovimento()
{
    return u"Usuário sem permissão para desbloquear pedidos pelo tipo de movimento!"_s;
}

// ------------------------------------------------------------------------------ the checks

bool VerificaDesbloqueioTpMovto(ContextoVerificacaoPedido &ctx)
{
    if (campo(ctx, u"PED_BLOQUEADO_TPMOVTO"_s).IsNull())
        poePedido(ctx, u"PED_BLOQUEADO_TPMOVTO"_s,
                  tipoMovto(ctx).EXIGE_LIB_FAT == u"S"_s ? u"S"_s : u"N"_s);
    if (flagPedido(ctx, u"PED_BLOQUEADO_TPMOVTO"_s) != u"S"_s)
        return true;
    MensagemSistema(u"Necessário desbloquear o pedido, pelo tipo\rde movimento utilizado. "
                    "Operação cancelada!"_s,
                    u"I"_s);
    if (ctx.param.HAB_LIB_FAT_TP_MOVTO == u"S"_s) {
        ctx.estado.DesbloqueioTpMovtoPendente = true;
        if (ctx.ganchos.HabilitaDesbloqueioTpMovto)
            ctx.ganchos.HabilitaDesbloqueioTpMovto();
        foco(ctx, FocoPedido::Desbloqueio);
    }
    return false;
}

bool VerificaLotePedido(ContextoVerificacaoPedido &ctx)
{
    if (inteiroPedido(ctx, u"COD_LOTE"_s) != 0)
        return true;
    MensagemSistema(u"Somente pedidos vinculados a um lote serão faturados. Finalização NÃO "
                    "EXECUTADA - Parâmetro 145"_s,
                    u"I"_s);
    return false;
}

bool VerificaTituloPDExistente(ContextoVerificacaoPedido &ctx)
{
    const std::optional<int> numero = encontraNumero(
        ctx,
        u"SELECT TITULO FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND"
        " SERIE = '0' AND TIPO = 'PD'"_s,
        inteiroPedido(ctx, u"COD_DIV"_s));
    if (numero && *numero > 0)
        MensagemSistema(u"Não foi possível finalizar o pedido de venda. Já existe um titulo com o "
                        "número %1 do tipo PD e série 0. Favor verificar o módulo Financeiro "
                        "antes de tentar novamente!"_s.arg(*numero),
                        u"E"_s);
    return numero.has_value();
}

bool VerificaEncaixotamento(ContextoVerificacaoPedido &ctx)
{
    if (ctx.param.HAB_CONF_FAT_UNID_MULT == u"N"_s ||
        ctx.param.HAB_FAT_FORAMULTIPLOS_FATOR_PE == u"S"_s)
        return false;
    const QList<ItemPedido> lista = itens(ctx);
    // The products of every item in one statement.
    QVariantList parametros{empresa()};
    QStringList marcas;
    for (const ItemPedido &item : lista) {
        parametros << item.COD_PROD;
        marcas << u"?"_s;
    }
    if (marcas.isEmpty())
        return false;
    struct Embalagem {
        double peQtd = 0, fator = 0;
        QString peUnid, fatorUn, unid;
    };
    QHash<int, Embalagem> produtos;
    QSqlQuery q = ctx.dm.Connection().exec(
        u"SELECT COD_PROD, PE_QTD, FATOR, PE_UNID, FATORUN, UNID FROM CE_PRODUTOS WHERE"
        " COD_EMP = ? AND FAT_OBRGMULTUNDSAUX = 'S' AND COD_PROD IN ("_s +
            marcas.join(u", "_s) + u")"_s,
        parametros);
    while (q.next())
        produtos.insert(q.value(0).toInt(),
                        {q.value(1).toDouble(), q.value(2).toDouble(),
                         q.value(3).toString().trimmed(), q.value(4).toString().trimmed(),
                         q.value(5).toString().trimmed()});
    for (const ItemPedido &item : lista) {
        const auto p = produtos.constFind(item.COD_PROD);
        if (p == produtos.cend())
            continue;
        const bool foraCaixa = p->peQtd != 0 && !inteiro(item.QTD / p->peQtd);
        const bool foraFator = p->fator != 0 && !inteiro(item.QTD / p->fator);
        if (!foraCaixa && !foraFator)
            continue;
        const QString mascara = u"#,###0.000"_s;
        MensagemSistema(u"Não é permitido o faturamento desta quantidade para este produto.\r"
                        "Padrão de Encaixotamento: "_s +
                            p->peUnid + u" "_s + formatFloat(mascara, p->peQtd) + u" "_s + p->unid +
                            u"\r"_s + u"Fator de Conversão: "_s + p->fatorUn + u" "_s +
                            formatFloat(mascara, p->fator) + u" "_s + p->unid,
                        u"I"_s);
        foco(ctx, FocoPedido::CodigoProduto);
        return true;
    }
    return false;
}

bool VerificaPedidoFinalizado(ContextoVerificacaoPedido &ctx)
{
    const std::optional<int> numero = encontraNumero(
        ctx,
        u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND COD_PED = ? AND"
        " SITUACAO = 'F'"_s,
        ctx.filialJanela.toInt());
    if (numero && *numero > 0)
        MensagemSistema(u"Pedido já finalizado, por favor verifique!"_s, u"I"_s);
    return numero.has_value();
}

bool VerificaCabecalhoPedido(ContextoVerificacaoPedido &ctx)
{
    const auto recusa = [](const QString &mensagem) {
        MensagemSistema(mensagem, u"I"_s);
        return false;
    };
    if (inteiroPedido(ctx, u"COD_PAGTO"_s) == 0)
        return recusa(u"Informe a Condição de Pagamento"_s);
    if (inteiroPedido(ctx, u"COD_VEND"_s) == 0)
        return recusa(u"Informe o Vendedor!"_s);
    if (ctx.param.OBRIG_DIG_CXA_PAL == u"S"_s && campo(ctx, u"CXAPAL"_s).IsNull()) {
        recusa(u"Informe o CXA/PAL"_s);
        foco(ctx, FocoPedido::CaixaPalete);
        return false;
    }
    if (ctx.param.TOT_PED_ZERO == u"N"_s &&
        ArredondaValor(campo(ctx, u"VR_PEDIDO"_s).AsFloat(), 2) == 0)
        return recusa(u"Valor Total do Pedido não pode ser igual a 0,00"_s);

    db::Database &db = ctx.dm.Connection();
    const QDate hoje = db::DataServidor(db).date();
    const QDate entrega = campo(ctx, u"DT_ENTREGA"_s).AsDate();
    if (ctx.param.BLOQ_DT_ENTREGA != u"N"_s) {
        if (campo(ctx, u"DATA"_s).AsDate() > entrega) {
            ctx.estado.DesbloqueioDataEntrega = false;
            if (ctx.ganchos.DesbloqueiaDataEntrega)
                ctx.ganchos.DesbloqueiaDataEntrega(u"Data de Entrega Menor que Data de Emissão"_s);
            if (!ctx.estado.DesbloqueioDataEntrega)
                return false;
            registraDesbloqueio(ctx, u"DATA DE ENTREGA"_s);
        }
    } else if (entrega.isValid()) {
        const qint64 dias = hoje.daysTo(entrega);
        if (dias > 364 && !ConfirmacaoSistema(u"Data de entrega é igual a um ano ou mais que a "
                                              "data atual do Servidor! Deseja Continuar?"_s,
                                              u"N"_s))
            return false;
        if (dias < 0 && ConfirmacaoSistema(u"Data da Entrega menor do que a Data Atual\rDeseja "
                                           "alterá-la para a Data de Hoje?"_s,
                                           u"N"_s))
            poePedido(ctx, u"DT_ENTREGA"_s, QDateTime(hoje, QTime(0, 0)));
    }
    if (!ctx.estado.AtendInternoInicial.isEmpty() &&
        campo(ctx, u"FLAG"_s).AsString() != ctx.estado.AtendInternoInicial &&
        !ConfirmacaoSistema(
            u"Alterado o Atendimento Interno, deseja realmente realizar essa indicação?"_s, u"N"_s))
        return false;
    return true;
}

bool VerificaMargemLucroMinima(ContextoVerificacaoPedido &ctx)
{
    const double minimo = ctx.param.PERC_LUCRO_MIN_PED;
    if (minimo <= 0 || tipoMovto(ctx).HAB_VENDA != u"S"_s)
        return true;
    const double margem = MargemPedido(ctx.dm.Connection(), empresa(), itens(ctx), 0,
                                       campo(ctx, u"VR_PEDIDO"_s).AsFloat());
    if (margem >= ArredondaValor(minimo, 2))
        return true;
    // The flag holds from the dialog's last showing only.
    ctx.estado.DesbloqueioMargem = false;
    if (ctx.ganchos.DesbloqueiaMargem)
        ctx.ganchos.DesbloqueiaMargem(QString());
    return ctx.estado.DesbloqueioMargem;
}

bool VerificaDiaItinerario(ContextoVerificacaoPedido &ctx)
{
    // The weekday columns in DiaSemanaExtenso's order, Monday first.
    static const char *const dias[] = {"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                       "QUINTA-FEIRA",  "SEXTA-FEIRA", "SÁBADO",
                                       "DOMINGO"};
    QStringList flags;
    try {
        QSqlQuery q = ctx.dm.Connection().exec(
            u"SELECT ITI.SEGUNDA, ITI.TERCA, ITI.QUARTA, ITI.QUINTA, ITI.SEXTA, ITI.SABADO,"
            " ITI.DOMINGO FROM LG_ITINERARIO ITI LEFT JOIN TCLIENTES CLI ON (ITI.COD_EMP ="
            " CLI.COD_EMP AND ITI.ITNCOD = CLI.ITNCOD) WHERE CLI.COD_EMP = ? AND"
            " CLI.COD_CLI = ?"_s,
            {empresa(), inteiroPedido(ctx, u"COD_CLI"_s)});
        if (!q.next())
            return true;
        for (int i = 0; i < 7; ++i)
            flags << q.value(i).toString().trimmed();
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar dia da semana do itinerário do cliente! \r"
                        "Msg.Original: "_s +
                            db::originalMessage(e),
                        u"E"_s);
        return false;
    }
    if (!flags.contains(u"S"_s))
        return true;
    const QString dia = DiaSemanaExtenso(campo(ctx, u"DT_ENTREGA"_s).AsDate());
    for (int i = 0; i < 7; ++i)
        if (dia == QString::fromUtf8(dias[i]) && flags.at(i) == u"S"_s)
            return true;
    return ConfirmacaoSistema(u"Dia da semana da data de entrega não condiz com o itinerário "
                              "cadastrado para o cliente. Deseja continuar?"_s,
                              u"N"_s);
}

bool VerificaEstoqueItens(ContextoVerificacaoPedido &ctx)
{
    if (ctx.param.VLD_ESTOQ_ITEM == u"N"_s)
        return true;
    ctx.estado.DesbloqueioEstoque = false;
    db::Dataset &itensPedido = ctx.dm.tbPed_item;
    if (!ctx.ganchos.ValidaEstoqueItem || !itensPedido.Active())
        return true;
    const db::Bookmark linha = itensPedido.GetBookmark();
    const auto volta = qScopeGuard([&] {
        if (itensPedido.BookmarkValid(linha))
            itensPedido.GotoBookmark(linha);
    });
    for (itensPedido.First(); !itensPedido.Eof(); itensPedido.Next()) {
        if (itensPedido.FieldByName(u"CANCELADO"_s).AsString().trimmed() == u"S"_s)
            continue;
        if (!ctx.ganchos.ValidaEstoqueItem())
            return false;
    }
    return true;
}

bool ProdutoExigeLoteManual(db::Database &db, int company, int product)
{
    try {
        return db.scalar(u"SELECT OBG_LOTE_VALIDADE_MANUAL FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                         " COD_PROD = ?"_s,
                         {company, product})
                   .toString()
                   .trimmed() != u"N"_s;
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao validar parâmetro para validação de inserção de Lote Validade "
                        "manual!\rMsg.Original: "_s +
                            db::originalMessage(e),
                        u"E"_s);
        return false;
    }
}

bool VerificaSaldoLoteValidade(db::Database &db, int company, int batch, double linked,
                               const QString &produtoExibido)
{
    QString lote;
    try {
        QSqlQuery q = db.exec(u"SELECT COALESCE(SLD_FINAL, 0), LOTE_FORNECEDOR FROM"
                              " CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = ? AND COD_EMP = ?"_s,
                              {batch, company});
        const bool existe = q.next();
        const double saldo = existe ? ArredondaValor(q.value(0).toDouble(), 3) : 0.0;
        lote = existe ? q.value(1).toString().trimmed() : QString();
        if (ArredondaValor(linked, 3) <= saldo)
            return true;
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao validar quantidade disponível do LOTE VALIDADE!\rProduto: "_s +
                            produtoExibido + u"\r"_s + u"Lote : "_s + QString::number(batch) +
                            u"\r"_s + u"Msg.Original: "_s + db::originalMessage(e),
                        u"E"_s);
        return false;
    }
    MensagemSistema(u"Quantidade vinculada do lote validade ao produto não está mais "
                    "disponível!\rProduto: "_s +
                        produtoExibido + u"\r"_s + u"Lote : "_s + lote + u"\r"_s +
                        u"Impossível continuar..."_s,
                    u"E"_s);
    return false;
}

bool VerificaLotesValidadeManuais(ContextoVerificacaoPedido &ctx)
{
    if (ctx.param.VALIDA_LOTE_VALIDADE_MANUAL != u"S"_s)
        return true;
    db::Database &db = ctx.dm.Connection();
    const int company = empresa();
    db::Dataset &vinculos = ctx.dm.tbItemLoteValidade;
    struct Vinculo {
        int lote = 0;
        double qtd = 0;
        QString tipo;
    };
    // The links of each item, in the order they were made.
    QHash<int, QList<Vinculo>> porItem;
    if (vinculos.Active()) {
        const db::Field &item = vinculos.FieldByName(u"ITEM"_s);
        const db::Field &lote = vinculos.FieldByName(u"NUM_LOTE"_s);
        const db::Field &qtd = vinculos.FieldByName(u"QTD_UTILIZ_LOTE"_s);
        const db::Field &tipo = vinculos.FieldByName(u"TIPO_INCLUSAO"_s);
        for (int row = 0; row < vinculos.viewRowCount(); ++row)
            porItem[vinculos.valueAt(row, item).toInt()].append(
                {vinculos.valueAt(row, lote).toInt(), vinculos.valueAt(row, qtd).toDouble(),
                 vinculos.valueAt(row, tipo).toString().trimmed()});
    }
    for (const ItemPedido &item : itens(ctx)) {
        if (item.CANCELADO.trimmed() != u"N"_s ||
            !ProdutoExigeLoteManual(db, company, item.COD_PROD))
            continue;
        const QString produto =
            stock::RetornaCodigoProdutoExibicao(db, company, item.COD_PROD) + u" - "_s +
            ctx.dm.tbPed_item.Lookup(u"ITEM"_s, {item.ITEM}, u"DESCRICAO"_s).toString().trimmed();
        const QList<Vinculo> links = porItem.value(item.ITEM);
        if (links.isEmpty()) {
            MensagemSistema(u"Produto: "_s + produto + u"\r"_s +
                                u"não possui lote validade vinculado!"_s + u"\r"_s +
                                u"Impossível continuar!"_s,
                            u"E"_s);
            return false;
        }
        // Links the system made itself cover the item already.
        if (links.first().tipo != u"M"_s)
            continue;
        double soma = 0;
        for (const Vinculo &v : links) {
            if (!VerificaSaldoLoteValidade(db, company, v.lote, v.qtd, produto))
                return false;
            soma = ArredondaValor(soma + v.qtd, 3);
        }
        const double quantidade = ArredondaValor(item.QTD, 3);
        if (soma == quantidade)
            continue;
        MensagemSistema((soma > quantidade
                             ? u"Quantidade informada no(s) lote(s) ultrapassa a quantidade do "
                               "pedido!\rProduto: "_s
                             : u"Quantidade informada no(s) lote(s) é menor que a quantidade do "
                               "pedido!\rProduto: "_s) +
                            produto + u"\r"_s + u"Impossível continuar!"_s,
                        u"E"_s);
        return false;
    }
    return true;
}

bool VerificaDevolucoes(ContextoVerificacaoPedido &ctx)
{
    if (ctx.param.HABTRCDEV == u"N"_s || campo(ctx, u"VR_PEDIDO"_s).AsFloat() >= 0)
        return true;
    MensagemSistema(u"Venda não permitida!\rO pedido possui mais devoluções do que venda ou "
                    "troca."_s,
                    u"I"_s);
    return false;
}

bool VendedorUsaVerba(db::Database &db, int company, int seller)
{
    return ligado(db,
                  u"SELECT HAB_VERBACOMERCIAL FROM VD_VENDEDOR WHERE COD_EMP = ? AND"
                  " COD_VEND = ?"_s,
                  {company, seller});
}

bool VerificaSaldoVerba(ContextoVerificacaoPedido &ctx)
{
    return saldoVerbaCobre(ctx, [&ctx] {
        // Lists whose rule is 1 or 4 never move the allowance.
        QHash<QString, int> regras;
        QSqlQuery q = ctx.dm.Connection().exec(
            u"SELECT COD_LSTPRC, REGRA_APLICACAO FROM AFVC_CONFIG_VERBA_LISTA WHERE COD_EMP = ?"_s,
            {empresa()});
        while (q.next())
            regras.insert(q.value(0).toString().trimmed(), q.value(1).toInt());
        double uso = 0;
        for (const ItemPedido &item : itens(ctx)) {
            const QString lista = item.COD_LSTPRC.trimmed();
            const int regra = lista.isEmpty() ? 0 : regras.value(lista, 0);
            if (regra == 1 || regra == 4 || item.VR_VENDA_ORIG <= item.VR_UNIT)
                continue;
            uso = ArredondaValor(uso + (item.VR_UNIT - item.VR_VENDA_ORIG) * item.QTD, 4);
        }
        return uso;
    });
}

bool DesbloqueiaVerba(ContextoVerificacaoPedido &ctx, ExclusaoItemVerba exclusao)
{
    db::Dataset &itensPedido = ctx.dm.tbPed_item;
    const bool temItem = itensPedido.Active() && !itensPedido.IsEmpty();
    const QString motivoItem =
        temItem ? itensPedido.FieldByName(u"MOT_BLOQ"_s).AsString().trimmed() : QString();
    ctx.estado.DesbloqueioVerba = false;
    if (ctx.ganchos.DesbloqueiaVerba)
        ctx.ganchos.DesbloqueiaVerba(QString());
    if (ctx.estado.DesbloqueioVerba) {
        registraDesbloqueio(ctx, u"SALDO VERBA COMERCIAL "_s + motivoItem);
        return true;
    }
    if (exclusao == ExclusaoItemVerba::MantemItens) {
        // The item a chain ends on is not the one that used the allowance: nothing is removed.
        MensagemSistema(u"Saldo de verba comercial do vendedor insuficiente para este pedido.\r"
                        "Nenhum item foi excluído. Ajuste os preços dos itens ou solicite a "
                        "liberação e execute a operação Finalizar ou Salvar novamente."_s,
                        u"I"_s);
        return false;
    }
    MensagemSistema(u"Será excluído o último item.\rSe estiver Finalizando ou Salvando o pedido "
                    "será necessário\rexecutar a operação Finalizar ou Salvar novamente."_s,
                    u"I"_s);
    if (temItem) {
        const double total = ArredondaValor(campo(ctx, u"VR_PEDIDO"_s).AsFloat() -
                                                itensPedido.FieldByName(u"VR_TOTAL"_s).AsFloat(),
                                            2);
        poePedido(ctx, u"VR_PEDIDO"_s, total);
        itensPedido.Delete();
        if (ctx.ganchos.MostraTotal)
            ctx.ganchos.MostraTotal(total);
        --ctx.estado.QtdItensPedido;
    }
    if (ctx.lista.NovoPedido())
        ctx.estado.InclusaoItem = 1;
    foco(ctx, FocoPedido::CodigoProduto);
    return false;
}

double RetornaPercDeducaoVerba(db::Database &db, int company, int branch, int seller,
                               int movementType)
{
    return db
        .scalar(u"SELECT PERC_DEDUCAO FROM VD_PARAM_VERBAXTPMOVTO WHERE COD_EMP = ? AND"
                " COD_DIV = ? AND COD_VEND = ? AND COD_TIPO_OP = ? AND ATIVO = 'S'"_s,
                {company, branch, seller, movementType})
        .toDouble();
}

double CalculaDeducaoVerba(const QList<ItemPedido> &itens, double percentual)
{
    double deducao = 0;
    for (const ItemPedido &item : itens)
        if (item.VR_VENDA_ORIG > 0)
            deducao -= item.VR_VENDA_ORIG * percentual / 100 * item.QTD;
    return ArredondaValor(deducao, 2);
}

bool VerificaSaldoDeducaoVerba(ContextoVerificacaoPedido &ctx, double deducao)
{
    return saldoVerbaCobre(ctx, [deducao] { return deducao; });
}

bool ConsideraPedidosAbertosVerba(db::Database &db)
{
    return ParametrosVenda::le(db).PED_ABERTO_VB_COMERCIAL == u"S"_s;
}

bool VerificaDeducaoVerbaTpMovto(ContextoVerificacaoPedido &ctx)
{
    db::Database &db = ctx.dm.Connection();
    const int seller = inteiroPedido(ctx, u"COD_VEND"_s);
    if (!VendedorUsaVerba(db, empresa(), seller))
        return true;
    const double percentual =
        RetornaPercDeducaoVerba(db, empresa(), inteiroPedido(ctx, u"COD_DIV"_s), seller,
                                inteiroPedido(ctx, u"TIPO_MOVTO"_s));
    if (percentual <= 0)
        return true;
    return VerificaSaldoDeducaoVerba(ctx, CalculaDeducaoVerba(itens(ctx), percentual)) ||
           DesbloqueiaVerba(ctx, ExclusaoItemVerba::MantemItens);
}

bool VerificaValorMinimo(ContextoVerificacaoPedido &ctx)
{
    if (ctx.param.BLOQ_PED_VLR_MIN != u"S"_s || ctx.estado.DesbloqueioValorMinimo)
        return true;
    db::Database &db = ctx.dm.Connection();
    double valor = campo(ctx, u"VR_PEDIDO"_s).AsFloat();
    if (ctx.param.VLT_TOT_PED_CLI_DIA == u"S"_s) {
        // "Today" is the server's day, the same on every workstation.
        const QDate hoje = db::DataServidor(db).date();
        valor += db.scalar(u"SELECT SUM(VR_PEDIDO) FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                           " COD_CLI = ? AND DATA >= ? AND DATA < ?"_s,
                           {empresa(), ctx.clienteDigitado, hoje, hoje.addDays(1)})
                     .toDouble();
    }
    if (ArredondaValor(valor, 2) >= ctx.param.VLR_MIN_FAT_PED)
        return true;
    if (ctx.ganchos.DesbloqueiaValorMinimo)
        ctx.ganchos.DesbloqueiaValorMinimo(
            u"Valor total do pedido é menor que o valor Estabelecido"_s);
    if (!ctx.estado.DesbloqueioValorMinimo)
        return false;
    registraDesbloqueio(ctx, u"VALOR MINIMO "_s + flagPedido(ctx, u"MOT_BLOQ"_s));
    return true;
}

void RecalculaVencimento(ContextoVerificacaoPedido &ctx)
{
    // An order with its own instalments keeps their due dates; an empty list has none.
    if (ctx.dm.tbpedido_parc.Active() && !ctx.dm.tbpedido_parc.IsEmpty())
        return;
    QSqlQuery q = ctx.dm.Connection().exec(
        u"SELECT C.TIPO_VENCIMENTO, I.PARCELA, I.INTERVALO, I.DIA_SEMANA_VENC, I.DIA_FIXO_VENC"
        " FROM TCPG C LEFT JOIN TCPG_ITENS I ON (I.COD_EMP = C.COD_EMP AND I.COD_PAGTO ="
        " C.COD_PAGTO) WHERE C.COD_EMP = ? AND C.COD_PAGTO = ? ORDER BY I.PARCELA"_s,
        {empresa(), inteiroPedido(ctx, u"COD_PAGTO"_s)});
    if (!q.next())
        return;
    const QDate vencimento = receivables::RetornaVencimento(
        ctx.dm.Connection(), campo(ctx, u"DT_ENTREGA"_s).AsDate(), q.value(0).toInt(),
        q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt());
    poePedido(ctx, u"DT_VECTO"_s,
              vencimento.isValid() ? QVariant(QDateTime(vencimento, QTime(0, 0))) : QVariant());
}

void AtualizaDataFaturamento(ContextoVerificacaoPedido &ctx)
{
    db::Database &db = ctx.dm.Connection();
    if (ctx.param.ALTERA_DATA_FATURAMENTO == u"N"_s) {
        // Dated again only at the order's first finalisation.
        const std::optional<int> numero = numeroVerificado(ctx);
        if (!numero || !db.scalar(u"SELECT DISTINCT(COD_PED) FROM PV_PEDIDO_AUDITORIA WHERE"
                                  " COD_EMP = ? AND COD_PED = ? AND ACAO = 'FINALIZADO'"_s,
                                  {empresa(), *numero})
                            .isNull())
            return;
    }
    poePedido(ctx, u"DATA"_s, db::DataServidor(db));
    RecalculaVencimento(ctx);
}

bool PreparaDesbloqueioTipoMovimento(db::Dataset &pedido)
{
    const bool bloqueado =
        pedido.FieldByName(u"JUSTIF_DESBLOQ_TPMOVTO"_s).AsString().trimmed().isEmpty() &&
        pedido.FieldByName(u"PED_BLOQUEADO_TPMOVTO"_s).AsString().trimmed() == u"S"_s;
    if (!bloqueado &&
        !ConfirmacaoSistema(u"Este pedido já foi desbloqueado, deseja alterar a justificativa?"_s,
                            u"N"_s))
        return false;
    try {
        for (const QString &nome : {u"NOME_USER_DESBLOQ_TPMOVTO"_s, u"DT_DESBLOQ_TPMOVTO"_s,
                                    u"COD_USER_DESBLOQ_TPMOVTO"_s, u"IP_DESBLOQ_TPMOVTO"_s,
                                    u"ESTACAO_DESBLOQ_TPMOVTO"_s, u"JUSTIF_DESBLOQ_TPMOVTO"_s})
            pedido.FieldByName(nome).Clear();
        pedido.FieldByName(u"PED_BLOQUEADO_TPMOVTO"_s).SetValue(u"S"_s);
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Ocorreu erro ao adequar os parâmetros de desbloqueio!\r\rMsg. Orig.: \r"_s +
                errorMessage(e),
            u"E"_s);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------------------ the chains

ResultadoFechamentoPedido FinalizarPedido(ContextoVerificacaoPedido &ctx,
                                          const GravacaoPedido &grava)
{
    const CadeiaPedido cadeia(ctx);
    using R = ResultadoFechamentoPedido;
    if (!filialEscolhida(ctx))
        return R::Recusado;
    db::Database &db = ctx.dm.Connection();
    if (ctx.param.FINALIZA_PED_VENDA_WMS == u"S"_s &&
        !stock::DocumentoIntegradoWMS(
            db, flagPedido(ctx, u"COD_EMP"_s) + flagPedido(ctx, u"COD_PED"_s), u"S"_s)) {
        MensagemSistema(u"Pedido não liberado pelo processo do WMS! Impossível finalizar."_s,
                        u"I"_s);
        return R::Recusado;
    }
    if (tipoMovto(ctx).APELIDO == kRascunhoAfv) {
        MensagemSistema(u"Não é permitido finalizar um Pedido Rascunho AFV!"_s, u"I"_s);
        return R::Recusado;
    }
    if (!VerificaDesbloqueioTpMovto(ctx) ||
        (ctx.param.OBG_LOTE_FAT == u"S"_s && !VerificaLotePedido(ctx)) ||
        VerificaTituloPDExistente(ctx) || VerificaEncaixotamento(ctx) ||
        VerificaPedidoFinalizado(ctx) || !VerificaCabecalhoPedido(ctx) ||
        !VerificaMargemLucroMinima(ctx) || !VerificaDiaItinerario(ctx) ||
        !VerificaEstoqueItens(ctx) || !VerificaLotesValidadeManuais(ctx) ||
        !VerificaDevolucoes(ctx) || !verbaLiberada(ctx) || !VerificaDeducaoVerbaTpMovto(ctx) ||
        !regrasCreditoPassam(ctx, false))
        return R::Recusado;

    poePedido(ctx, u"SITUACAO"_s, u"F"_s);
    if (ctx.param.HAB_DATA_FATURAMENTO == u"S"_s)
        AtualizaDataFaturamento(ctx);
    // Read before the save hands the header back.
    const int seller = inteiroPedido(ctx, u"COD_VEND"_s);
    const bool novo = ctx.lista.NovoPedido();
    const int cliente = inteiroPedido(ctx, u"COD_CLI"_s);
    const ResultadoGravacaoPedido gravacao = grava();
    if (gravacao == ResultadoGravacaoPedido::CreditoRecusado) {
        creditoRecusadoNaGravacao(ctx, cliente);
        return R::Recusado;
    }
    if (!gravou(gravacao))
        return R::NaoGravado;
    try {
        ValidaPermissaoAcessoModPda(db, empresa(), seller);
    } catch (const std::exception &e) {
        // The order is saved; only the handheld's notice failed.
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    if (novo)
        proximoPedido(ctx, false);
    ctx.estado.DesbloqueioVerba = false;
    return R::Gravado;
}

ResultadoFechamentoPedido SalvarPedido(ContextoVerificacaoPedido &ctx, const GravacaoPedido &grava)
{
    const CadeiaPedido cadeia(ctx);
    using R = ResultadoFechamentoPedido;
    if (!filialEscolhida(ctx))
        return R::Recusado;
    db::Database &db = ctx.dm.Connection();
    const TipoMovto movto = tipoMovto(ctx);
    if (movto.APELIDO == kRascunhoAfv && ctx.param.HAB_RASCUNHOPED_AFV == u"N"_s) {
        MensagemSistema(u"Parâmetro para habilitação de Pedido Rascunho AFV,\rnão está ativo. "
                        "Utilize outro tipo de movimento!\rOperação cancelada."_s,
                        u"I"_s);
        return R::Recusado;
    }
    std::optional<QDate> devolucaoConsignacao;
    if (movto.CONSIGNACAO == u"S"_s) {
        MensagemSistema(u"Foi identificado que o tipo do pedido é de consignação. Serão "
                        "necessárias mais algumas informações! "_s,
                        u"I"_s);
        if (ctx.ganchos.ConfirmaConsignacao)
            devolucaoConsignacao = ctx.ganchos.ConfirmaConsignacao();
        if (!devolucaoConsignacao) {
            MensagemSistema(u"O processo de gravação foi abortado"_s, u"I"_s);
            return R::Recusado;
        }
    }
    const bool novo = ctx.lista.NovoPedido();
    if ((!novo && !VerificaDesbloqueioTpMovto(ctx)) || VerificaEncaixotamento(ctx) ||
        VerificaPedidoFinalizado(ctx) || !VerificaCabecalhoPedido(ctx) ||
        (ctx.param.TIPO_BLOQ_MARGEM_LUCRO_MIN_PED == u"0"_s && !VerificaMargemLucroMinima(ctx)) ||
        !VerificaDevolucoes(ctx) || !verbaLiberada(ctx) || !VerificaDeducaoVerbaTpMovto(ctx) ||
        !regrasCreditoPassam(ctx, true))
        return R::Recusado;

    if (flagPedido(ctx, u"SITUACAO"_s) == u"F"_s)
        poePedido(ctx, u"SITUACAO"_s, u"A"_s);
    if (ctx.param.BLOQ_ALT_EMPROCESSO != u"N"_s)
        poePedido(ctx, u"COD_USUARIO_EMPROCESSO"_s, 0);
    const int numero = inteiroPedido(ctx, u"COD_PED"_s);
    const int cliente = inteiroPedido(ctx, u"COD_CLI"_s);
    const ResultadoGravacaoPedido gravacao = grava();
    if (gravacao == ResultadoGravacaoPedido::CreditoRecusado) {
        creditoRecusadoNaGravacao(ctx, cliente);
        return R::Recusado;
    }
    if (!gravou(gravacao))
        return R::NaoGravado;
    if (novo)
        proximoPedido(ctx, true);
    ctx.estado.DesbloqueioVerba = false;
    if (ctx.estado.LogDesempenhoPedido == u"S"_s) {
        db::TRyApplicationContextUserData usuario;
        db::TRyApplicationContext::GetUserData(usuario);
        try {
            app::GravaLogDesempenho(u"GRAVAR PEDIDO"_s, usuario.name, u"FIM_SALVAR"_s);
        } catch (const std::exception &e) {
            // The trace is a diagnostic: a folder that cannot be written does not undo the save.
            qWarning("%s", qPrintable(errorMessage(e)));
        }
    }
    if (devolucaoConsignacao) {
        QString retorno, falha;
        int existia = 0;
        const int pedido = numero != 0 ? numero : ctx.estado.NumeroPedidoGravado;
        if (!GeraPedidoConsignacao(db, pedido, empresa(), ctx.param.TIPO_MOVTO_CONSIGNADO, retorno,
                                   *devolucaoConsignacao, existia, falha))
            MensagemSistema(falha, u"E"_s);
        else
            MensagemSistema((existia == 1 ? u"Atualizamos o pedido "_s : u"Criamos o pedido "_s) +
                                retorno +
                                u". Que será utilizado no retorno da mercadoria. Nesse momento "
                                "o pedido se encontra aberto."_s,
                            u"I"_s);
    }
    return R::Gravado;
}

void PreparaProximoPedido(Tdm_venda &dm, EstadoPedido &estado, const ParametrosPedido &param,
                          int branch, bool aposSalvar)
{
    PreparaNovoPedido(dm, estado, param, branch);
    if (aposSalvar)
        dm.tbPedido.FieldByName(u"TIPO_CALC_FRETE"_s).SetValue(0);
    if (dm.tbpedido_parc.Active())
        dm.tbpedido_parc.EmptyDataSet();
}

} // namespace tarvo::sales
