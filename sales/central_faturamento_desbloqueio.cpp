#include "sales/central_faturamento_desbloqueio.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "sales/central_faturamento_estoque.h"
#include "sales/central_faturamento_listas.h"
#include "sales/liberacao_tipo_movimento.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Where each page keeps its result and its release flag in the order list.
struct CamposPaginaDesbloqueioCentral {
    QString resultado;
    QString flag;
};

CamposPaginaDesbloqueioCentral camposPaginaDesbloqueioCentral(PaginaValidacaoCentral pagina)
{
    switch (pagina) {
    case PaginaValidacaoCentral::Financeiro:
        return {u"VALIDACAO_FINANCEIRO"_s, u"HAB_DESBQ_FINANCEIRO"_s};
    case PaginaValidacaoCentral::RegrasComerciais:
        return {u"VALIDACAO_REGRAS_COMERCIAIS"_s, u"HAB_DESBQ_REGRAS_COMERCIAIS"_s};
    case PaginaValidacaoCentral::Estoque:
        break;
    }
    return {u"VALIDACAO_SALDO_ESTOQUE"_s, u"HAB_DESBQ_SALDO_ESTOQUE"_s};
}

void aguardeDesbloqueioCentral(ContextoDesbloqueioCentral &ctx, bool exibe,
                               const QString &texto = {})
{
    if (ctx.ExibeAguarde)
        ctx.ExibeAguarde(exibe, texto);
}

// The message shown (kind "E") and left on the wait line.
bool falhaDesbloqueioCentral(ContextoDesbloqueioCentral &ctx, const QString &mensagem)
{
    MensagemSistema(mensagem, u"E"_s);
    aguardeDesbloqueioCentral(ctx, true, mensagem);
    return false;
}

// The session's user may release movement types (read afresh at each release).
bool usuarioLiberaTipoMovimentoCentral(db::Database &db)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    return db.scalar(u"SELECT HAB_LIB_FAT_TP_MOVTO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND "
                     "COD_USER = ?"_s,
                     {db::currentCompany(), usuario.userCode})
               .toString()
               .trimmed() == u"S"_s;
}

QString nomeUsuarioDesbloqueioCentral(db::Database &db)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const QString nome = db.scalar(u"SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND "
                                   "COD_USER = ?"_s,
                                   {db::currentCompany(), usuario.userCode})
                             .toString()
                             .trimmed();
    return nome.isEmpty() ? usuario.name.trimmed() : nome;
}

QString recusaDesbloqueioCentral(const QString &resultado)
{
    return u"Não é possível desbloquear um pedido pela validação \""_s + resultado + u"\""_s;
}

// The billing record of the current order, created with every flag 'N' unless it exists.
void insereRegistroFaturamentoCentral(db::Database &db, const db::Dataset &pedidos)
{
    const QVariant tipo = pedidos.FieldByName(u"TIPO_MOVTO"_s).Value();
    PRC_ERP_INSERE_PV_PEDIDO_FATURAMENTO_Args args;
    args.PCOD_EMP = pedidos.FieldByName(u"COD_EMP"_s).AsInteger();
    args.PCOD_PED = pedidos.FieldByName(u"COD_PED"_s).AsInteger();
    args.PVR_PEDIDO = ArredondaValor(pedidos.FieldByName(u"VR_PEDIDO"_s).AsFloat(), 2);
    args.PDT_ENTREGA_PEDIDO = pedidos.FieldByName(u"DT_ENTREGA"_s).Value();
    if (!tipo.isNull())
        args.PTIPO_MOVTO_PEDIDO = tipo.toInt();
    for (QString *flag :
         {&args.PINATIVIDADE, &args.PREGRA_CREDITO, &args.PTIPO_MOVTO, &args.PDT_ENTREGA,
          &args.PITINERARIO_DT_ENTREGA, &args.PVERBA_COMERCIAL, &args.PVLR_MINIMO, &args.PESTOQUE,
          &args.PQTD_PED_BONIF, &args.PSEP_AUT_QTD_SOLIC_FAT})
        *flag = u"N"_s;
    PRC_ERP_INSERE_PV_PEDIDO_FATURAMENTO(db, args);
}

} // namespace

void PRC_ERP_INSERE_PV_PEDIDO_FATURAMENTO(db::Database &db,
                                          const PRC_ERP_INSERE_PV_PEDIDO_FATURAMENTO_Args &args)
{
    db::Transaction tx(db);
    const int company = args.PCOD_EMP;
    const int order = args.PCOD_PED;
    if (company <= 0 || order <= 0)
        throw Error(u"Pedido não informado."_s);
    QStringList colunas{u"COD_EMP"_s, u"COD_PED"_s, u"VR_PEDIDO"_s, u"DT_ENTREGA_PEDIDO"_s,
                        u"TIPO_MOVTO_PEDIDO"_s};
    QVariantList valores{company, order, args.PVR_PEDIDO, args.PDT_ENTREGA_PEDIDO,
                         args.PTIPO_MOVTO_PEDIDO ? QVariant(*args.PTIPO_MOVTO_PEDIDO)
                                                 : QVariant()};
    QStringList marcas;
    for (int i = 0; i < colunas.size(); ++i)
        marcas << u"?"_s;
    // In the order of NomesLiberacaoCentral.
    const QStringList flags{args.PINATIVIDADE,           args.PREGRA_CREDITO,
                            args.PTIPO_MOVTO,            args.PDT_ENTREGA,
                            args.PITINERARIO_DT_ENTREGA, args.PVERBA_COMERCIAL,
                            args.PVLR_MINIMO,            args.PESTOQUE,
                            args.PQTD_PED_BONIF,         args.PSEP_AUT_QTD_SOLIC_FAT};
    for (qsizetype i = 0; i < NomesLiberacaoCentral().size(); ++i) {
        colunas << NomesLiberacaoCentral().at(i);
        marcas << u"?"_s;
        valores << (flags.at(i).trimmed().toUpper() == u"S"_s ? u"S"_s : u"N"_s);
    }
    // A record another desk created meanwhile is kept with its releases.
    db.exec(u"INSERT INTO PV_PEDIDO_FATURAMENTO (%1) VALUES (%2) ON CONFLICT (COD_EMP, COD_PED) "
            "DO NOTHING"_s.arg(colunas.join(u", "_s), marcas.join(u", "_s)),
            valores);
    tx.commit();
}

PaginaCentralFaturamento PaginaDaValidacaoCentral(PaginaValidacaoCentral pagina)
{
    switch (pagina) {
    case PaginaValidacaoCentral::Financeiro:
        return PaginaCentralFaturamento::Financeiro;
    case PaginaValidacaoCentral::RegrasComerciais:
        return PaginaCentralFaturamento::RegrasComerciais;
    case PaginaValidacaoCentral::Estoque:
        break;
    }
    return PaginaCentralFaturamento::Estoque;
}

const QStringList &NomesLiberacaoCentral()
{
    static const QStringList nomes{u"INATIVIDADE"_s,     u"REGRA_CREDITO"_s,
                                   u"TIPO_MOVTO"_s,      u"DT_ENTREGA"_s,
                                   u"ITINERARIO_DT_ENTREGA"_s, u"VERBA_COMERCIAL"_s,
                                   u"VLR_MINIMO"_s,      u"ESTOQUE"_s,
                                   u"QTD_PED_BONIF"_s,   u"SEP_AUT_QTD_SOLIC_FAT"_s};
    return nomes;
}

ContextoDesbloqueioCentral ContextoDesbloqueioDaCentral(CentralFaturamento &central)
{
    ContextoDesbloqueioCentral ctx{central.db(), central.cdsPedidos, central.cdsItens};
    ctx.ExibeAguarde = [&central](bool exibe, const QString &texto) {
        central.ExibeAguarde(exibe, texto);
    };
    ctx.FiltraPagina = [&central](PaginaValidacaoCentral pagina) {
        central.FiltraPedidosPagina(PaginaDaValidacaoCentral(pagina), kFiltroCentralTodos);
    };
    return ctx;
}

// --- Delivery-date page

bool CriaRegistroFaturamento(db::Database &db, db::Dataset &cdsPedidos, QString &mensagem)
{
    if (!cdsPedidos.Active())
        return true;
    cdsPedidos.DisableControls();
    bool criou = true;
    cdsPedidos.First();
    while (!cdsPedidos.Eof()) {
        if (cdsPedidos.FieldByName(u"VAL_REGRA_CREDITO"_s).AsString().trimmed().isEmpty()) {
            const int company = cdsPedidos.FieldByName(u"COD_EMP"_s).AsInteger();
            const int order = cdsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
            try {
                insereRegistroFaturamentoCentral(db, cdsPedidos);
                // The flags as stored: 'N' for a new record, the releases of one another
                // desk created meanwhile.
                QSqlQuery q = db.exec(u"SELECT %1 FROM PV_PEDIDO_FATURAMENTO WHERE COD_EMP = ? "
                                      "AND COD_PED = ?"_s.arg(NomesLiberacaoCentral().join(u", "_s)),
                                      {company, order});
                const bool lido = q.next();
                cdsPedidos.Edit();
                for (int i = 0; i < NomesLiberacaoCentral().size(); ++i) {
                    const QString flag = lido ? q.value(i).toString().trimmed() : QString();
                    cdsPedidos.FieldByName(u"VAL_"_s + NomesLiberacaoCentral().at(i))
                        .SetValue(flag == u"S"_s ? u"S"_s : u"N"_s);
                }
                cdsPedidos.Post();
            } catch (const std::exception &e) {
                if (cdsPedidos.State() != db::DatasetState::Browse)
                    cdsPedidos.Cancel();
                mensagem = u"ERRO ao inserir registro na tabela PV_PEDIDO_FATURAMENTO para o "
                           "pedido %1 ! Msg.Original: "_s.arg(order) +
                           errorMessage(e);
                criou = false;
                break;
            }
        }
        cdsPedidos.Next();
    }
    cdsPedidos.First();
    cdsPedidos.EnableControls();
    return criou;
}

bool AtualizaDataEntrega(db::Database &db, db::Dataset &cdsPedidos, const QDate &data,
                         QString &mensagem)
{
    // The database first: a failure there leaves the list as the order stands.
    const QDateTime dia(data, QTime(0, 0));
    try {
        QSqlQuery q = db.exec(
            u"UPDATE PV_PEDIDO SET DT_ENTREGA = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
            {dia, cdsPedidos.FieldByName(u"COD_EMP"_s).AsInteger(),
             cdsPedidos.FieldByName(u"COD_PED"_s).AsInteger()});
        if (q.numRowsAffected() != 1)
            throw Error(u"Pedido %1 não encontrado."_s.arg(
                cdsPedidos.FieldByName(u"COD_PED"_s).AsInteger()));
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao atualizar tabela no banco de dados com nova data de entrega! "
                   "Msg.Original: "_s +
                   errorMessage(e);
        return false;
    }
    try {
        cdsPedidos.Edit();
        cdsPedidos.FieldByName(u"DT_ENTREGA"_s).SetValue(dia);
        cdsPedidos.Post();
    } catch (const std::exception &e) {
        if (cdsPedidos.State() != db::DatasetState::Browse)
            cdsPedidos.Cancel();
        mensagem =
            u"ERRO ao atualizat dataset com nova data de entrega! Msg.Original: "_s +
            errorMessage(e);
        return false;
    }
    return true;
}

namespace {

// Every order of the view gets the date `dataDoPedido` gives it (none: keeps its own).
bool atualizaDatasEntregaCentral(ContextoDesbloqueioCentral &ctx, const QString &pergunta,
                                 const std::function<std::optional<QDate>()> &dataDoPedido)
{
    db::Dataset &pedidos = ctx.cdsPedidos;
    if (!ConfirmacaoSistema(pergunta, u"S"_s))
        return false;
    aguardeDesbloqueioCentral(ctx, true,
                              u"Aguarde, atualizando data de entrega dos pedidos..."_s);
    if (pedidos.Active()) {
        pedidos.First();
        while (!pedidos.Eof()) {
            if (const std::optional<QDate> data = dataDoPedido()) {
                QString mensagem;
                if (!AtualizaDataEntrega(ctx.db, pedidos, *data, mensagem))
                    // What was changed before stays changed; the run does not claim success.
                    return falhaDesbloqueioCentral(ctx, mensagem);
            }
            pedidos.Next();
        }
        pedidos.First();
    }
    MensagemSistema(u"Pedidos atualizados com sucesso!"_s, u"I"_s);
    aguardeDesbloqueioCentral(ctx, false);
    return true;
}

} // namespace

bool cxbtnAtualizarHojeClick(ContextoDesbloqueioCentral &ctx)
{
    return atualizaDatasEntregaCentral(
        ctx, u"Deseja alterar a data de entrega de todos os pedidos para a data de hoje?"_s,
        [&]() -> std::optional<QDate> { return db::DataServidor(ctx.db).date(); });
}

bool cxbtnAtualizarLoteClick(ContextoDesbloqueioCentral &ctx)
{
    return atualizaDatasEntregaCentral(
        ctx,
        u"Deseja alterar a data de entrega de todos os pedidos para a data de lote ao qual o "
        "mesmo está vinculado?\rObs.: Pedidos que não estão vinculados a um lote não terão sua "
        "data de entrega alterada."_s,
        [&]() -> std::optional<QDate> {
            const db::Dataset &pedidos = ctx.cdsPedidos;
            if (pedidos.FieldByName(u"COD_LOTE"_s).AsInteger() <= 0)
                return std::nullopt;
            const QDate lote = pedidos.FieldByName(u"DT_LOTE"_s).AsDate();
            if (!lote.isValid())
                return std::nullopt;
            return lote;
        });
}

bool wwdbgrdAtualizarDadosDblClick(ContextoDesbloqueioCentral &ctx)
{
    if (!ctx.cdsPedidos.Active() || ctx.cdsPedidos.IsEmpty() || !ctx.PerguntaData)
        return false;
    const std::optional<QDate> data = ctx.PerguntaData();
    if (!data)
        return false;
    QString mensagem;
    if (!AtualizaDataEntrega(ctx.db, ctx.cdsPedidos, *data, mensagem))
        return falhaDesbloqueioCentral(ctx, mensagem);
    return true;
}

// --- Releases

bool PodeDesbloquear(ContextoDesbloqueioCentral &ctx, PaginaValidacaoCentral pagina,
                     const QString &resultado, const QString &flag)
{
    if (resultado.trimmed().isEmpty()) {
        MensagemSistema(u"Necessário realizar as validações antes de desbloquear os pedidos!"_s,
                        u"I"_s);
        if (ctx.FocaValidar)
            ctx.FocaValidar(pagina);
        return false;
    }
    if (resultado.trimmed() == u"OK"_s) {
        MensagemSistema(u"Este pedido não está bloqueado!"_s, u"I"_s);
        if (ctx.FocaGrade)
            ctx.FocaGrade(pagina);
        return false;
    }
    if (flag.trimmed() != u"S"_s) {
        MensagemSistema(recusaDesbloqueioCentral(resultado), u"I"_s);
        if (ctx.FocaGrade)
            ctx.FocaGrade(pagina);
        return false;
    }
    return true;
}

bool SolicitaLiberacao(ContextoDesbloqueioCentral &ctx, std::optional<SenhaLiberacao> senha,
                       const QString &motivo, int tamanhoMinimo)
{
    if (!ctx.DialogoDesbloqueio)
        return false;
    if (senha) {
        // No password set: a justification stands in for it.
        if (SenhaLiberacaoGuardada(ctx.db, *senha).trimmed().isEmpty())
            senha.reset();
    }
    return ctx.DialogoDesbloqueio(motivo, senha, tamanhoMinimo);
}

bool RegistraDesbloqueio(db::Database &db, db::Dataset &cdsPedidos, const QString &nome,
                         QString &mensagem)
{
    if (!NomesLiberacaoCentral().contains(nome)) {
        mensagem = u"ERRO ao atualizar tabela no banco de dados com desbloqueio do pedido! "
                   "Msg.Original: Liberação desconhecida: "_s +
                   nome;
        return false;
    }
    if (nome == u"TIPO_MOVTO"_s && !usuarioLiberaTipoMovimentoCentral(db)) {
        mensagem = recusaDesbloqueioCentral(
            cdsPedidos.FieldByName(u"VALIDACAO_REGRAS_COMERCIAIS"_s).AsString().trimmed());
        return false;
    }
    // The record first: a release the database did not take must not lift the rule in the
    // list either.
    try {
        const int company = cdsPedidos.FieldByName(u"COD_EMP"_s).AsInteger();
        const int order = cdsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
        insereRegistroFaturamentoCentral(db, cdsPedidos);
        QString sql = u"UPDATE PV_PEDIDO_FATURAMENTO SET %1 = 'S', USUARIO_%1 = ?, "
                      "DATAHORA_%1 = ?"_s.arg(nome);
        QVariantList valores{nomeUsuarioDesbloqueioCentral(db).left(30), db::DataHoraServidor(db)};
        if (nome == u"REGRA_CREDITO"_s) {
            sql += u", MOTIVO_REGRA_CREDITO = ?"_s;
            valores << cdsPedidos.FieldByName(u"VALIDACAO_FINANCEIRO"_s)
                           .AsString()
                           .trimmed()
                           .left(250);
        }
        sql += u" WHERE COD_EMP = ? AND COD_PED = ?"_s;
        valores << company << order;
        if (db.exec(sql, valores).numRowsAffected() != 1)
            throw Error(u"Registro de faturamento do pedido %1 não encontrado."_s.arg(order));
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao atualizar tabela no banco de dados com desbloqueio do pedido! "
                   "Msg.Original: "_s +
                   errorMessage(e);
        return false;
    }
    try {
        cdsPedidos.Edit();
        cdsPedidos.FieldByName(u"VAL_"_s + nome).SetValue(u"S"_s);
        cdsPedidos.Post();
    } catch (const std::exception &e) {
        if (cdsPedidos.State() != db::DatasetState::Browse)
            cdsPedidos.Cancel();
        mensagem = u"ERRO ao atualizat dataset com desbloqueio do pedido! Msg.Original: "_s +
                   errorMessage(e);
        return false;
    }
    return true;
}

bool RevalidaPedido(ContextoDesbloqueioCentral &ctx, PaginaValidacaoCentral pagina,
                    QString &mensagem)
{
    db::Dataset &pedidos = ctx.cdsPedidos;
    const CamposPaginaDesbloqueioCentral campos = camposPaginaDesbloqueioCentral(pagina);
    const QString chaves = u"COD_EMP;COD_PED"_s;
    const QVariantList chave{pedidos.FieldByName(u"COD_EMP"_s).Value(),
                             pedidos.FieldByName(u"COD_PED"_s).Value()};
    const int order = pedidos.FieldByName(u"COD_PED"_s).AsInteger();
    const int linha = pedidos.RecNo();
    QString resultado;
    try {
        pedidos.SetFiltered(false);
        pedidos.Locate(chaves, chave);
        if (pagina == PaginaValidacaoCentral::Estoque) {
            if (!ctx.estoque)
                throw Error(u"Validação de estoque indisponível."_s);
            ValidaSaldoEstoquePedidoAtual(*ctx.estoque);
        } else {
            QString texto;
            QString flag;
            bool passou = false;
            try {
                if (!ctx.ValidaPedido)
                    throw Error(u"Validação indisponível."_s);
                passou = ctx.ValidaPedido(pagina, texto, flag);
            } catch (const std::exception &e) {
                // A check that could not run blocks the order with its error.
                texto = errorMessage(e);
                flag = u"N"_s;
            }
            pedidos.Edit();
            pedidos.FieldByName(campos.resultado).SetValue(passou ? u"OK"_s : texto);
            pedidos.FieldByName(campos.flag).SetValue(flag);
            pedidos.Post();
        }
        resultado = pedidos.FieldByName(campos.resultado).AsString().trimmed();
    } catch (const std::exception &e) {
        if (pedidos.State() != db::DatasetState::Browse)
            pedidos.Cancel();
        mensagem = errorMessage(e);
        if (ctx.FiltraPagina)
            ctx.FiltraPagina(pagina);
        return false;
    }
    if (ctx.FiltraPagina)
        ctx.FiltraPagina(pagina);
    else
        pedidos.SetFiltered(true);
    if (!pedidos.Locate(chaves, chave) && !pedidos.IsEmpty())
        pedidos.SetRecNo(std::min(linha, pedidos.RecordCount()));
    if (resultado == u"OK"_s)
        MensagemSistema(
            u"Pedido %1 desbloqueado com sucesso e não possui mais críticas!"_s.arg(order),
            u"I"_s);
    else
        MensagemSistema(u"Pedido %1 desbloqueado com sucesso da validação anterior, porém "
                        "continua bloqueado pela nova validação: \"%2\"."_s.arg(order)
                            .arg(resultado),
                        u"I"_s);
    if (ctx.AtualizaTotal)
        ctx.AtualizaTotal(pagina);
    return true;
}

namespace {

// How one blocking rule is released.
enum class AutorizacaoCentral { Senha, Justificativa, Pergunta, Nenhuma };

struct RegraDesbloqueioCentral {
    AutorizacaoCentral autorizacao = AutorizacaoCentral::Nenhuma;
    std::optional<SenhaLiberacao> senha;
    QString motivo;
    QString nome; // empty: nothing is recorded
    QString pergunta;
    bool qtdConferida = false; // every item takes its counted quantity after the authorisation
    bool dataHoje = false;     // the question offers today's date
};

RegraDesbloqueioCentral regraDesbloqueioCentral(db::Database &db, PaginaValidacaoCentral pagina,
                                                const QString &resultado)
{
    using A = AutorizacaoCentral;
    const QString continuar = resultado + u".\rDeseja continuar?"_s;
    RegraDesbloqueioCentral r;
    if (pagina == PaginaValidacaoCentral::Financeiro) {
        if (resultado == u"Cliente inativo, venda não permitida"_s)
            return {A::Senha, SenhaLiberacao::ClienteInativo,
                    u"Cliente Bloqueado por Inatividade"_s, u"INATIVIDADE"_s};
        return {A::Senha, SenhaLiberacao::RegraCredito,
                u"Cliente Bloqueado por Regra de Crédito"_s, u"REGRA_CREDITO"_s};
    }
    if (pagina == PaginaValidacaoCentral::Estoque)
        return {A::Senha, SenhaLiberacao::EstoqueZerado,
                u"Estoque do produto está negativo ou igual a zero"_s, u"ESTOQUE"_s};
    if (resultado ==
        u"Necessário desbloquear o pedido, por conta do tipo de movimento utilizado"_s)
        return {A::Justificativa, std::nullopt,
                u"Desbloqueio de pedido com tipo de movimento que exige liberação para "
                "faturamento"_s,
                u"TIPO_MOVTO"_s};
    if (resultado == u"Data de entrega é igual a um ano ou mais que a data atual do servidor!"_s)
        return {A::Pergunta, std::nullopt, QString(), u"DT_ENTREGA"_s, continuar};
    if (resultado == u"Data da entrega menor do que a data atual!"_s) {
        r = {A::Pergunta, std::nullopt, QString(), u"DT_ENTREGA"_s,
             resultado + u".\rDeseja alterá-la para a data de hoje?"_s};
        r.dataHoje = true;
        return r;
    }
    if (resultado == u"Data de entrega menor que a data de emissão!"_s)
        return {A::Senha, SenhaLiberacao::DataEntrega,
                u"Data de entrega menor que data de emissão"_s, u"DT_ENTREGA"_s};
    if (resultado ==
        u"Dia da semana da data de entrega não condiz com o itinerário cadastrado para o "
        "cliente"_s)
        return {A::Pergunta, std::nullopt, QString(), u"ITINERARIO_DT_ENTREGA"_s, continuar};
    if (resultado == u"Pedido bloqueado por saldo da Verba Comercial"_s)
        return {A::Senha, SenhaLiberacao::SaldoVerba,
                u"Desbloquear pedido por saldo da Verba Comercial"_s, u"VERBA_COMERCIAL"_s};
    if (resultado == u"Valor total do pedido é menor que o valor estabelecido"_s)
        return {A::Senha, SenhaLiberacao::ValorMinimo, resultado, u"VLR_MINIMO"_s};
    if (resultado == u"Pedido gerou bonificação e existem produtos com quantidadade menor que a "
                     "quantidade solicitada"_s)
        return {A::Pergunta, std::nullopt, QString(), u"QTD_PED_BONIF"_s, continuar};
    if (resultado ==
        u"Existem itens com a quantidade conferida diferente da quantidade solicitada"_s) {
        if (ParametrosVenda::le(db).BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT == u"S"_s)
            r = {A::Senha, SenhaLiberacao::QtdConferidaSeparacao,
                 u"Quantidade conferida é diferente da quantidade solicitada"_s,
                 u"SEP_AUT_QTD_SOLIC_FAT"_s};
        else
            r = {A::Pergunta, std::nullopt, QString(), u"SEP_AUT_QTD_SOLIC_FAT"_s, continuar};
        r.qtdConferida = true;
        return r;
    }
    if (resultado ==
        u"Existem itens com a quantidade conferida diferente da quantidade atual do pedido"_s) {
        r = {A::Senha, SenhaLiberacao::QtdConferidaSeparacao,
             u"Quantidade conferida é diferente da quantidade atual do pedido"_s,
             u"SEP_AUT_QTD_SOLIC_FAT"_s};
        r.qtdConferida = true;
        return r;
    }
    return r;
}

} // namespace

bool DesbloqueiaPedido(ContextoDesbloqueioCentral &ctx, PaginaValidacaoCentral pagina)
{
    db::Dataset &pedidos = ctx.cdsPedidos;
    // The financial release is offered only with HAB_DESB_PED_CRED 'S', on every path.
    if (pagina == PaginaValidacaoCentral::Financeiro &&
        ParametrosVenda::le(ctx.db).HAB_DESB_PED_CRED != u"S"_s)
        return false;
    if (!pedidos.Active() || pedidos.IsEmpty())
        return false;
    const CamposPaginaDesbloqueioCentral campos = camposPaginaDesbloqueioCentral(pagina);
    const QString resultado = pedidos.FieldByName(campos.resultado).AsString().trimmed();
    if (!PodeDesbloquear(ctx, pagina, resultado, pedidos.FieldByName(campos.flag).AsString()))
        return false;

    const RegraDesbloqueioCentral regra = regraDesbloqueioCentral(ctx.db, pagina, resultado);
    switch (regra.autorizacao) {
    case AutorizacaoCentral::Senha:
        if (!SolicitaLiberacao(ctx, regra.senha, regra.motivo, 0))
            return false;
        break;
    case AutorizacaoCentral::Justificativa:
        if (!usuarioLiberaTipoMovimentoCentral(ctx.db)) {
            MensagemSistema(recusaDesbloqueioCentral(resultado), u"I"_s);
            if (ctx.FocaGrade)
                ctx.FocaGrade(pagina);
            return false;
        }
        if (!SolicitaLiberacao(ctx, std::nullopt, regra.motivo, kTamanhoMinimoJustificativa))
            return false;
        break;
    case AutorizacaoCentral::Pergunta:
        if (regra.dataHoje) {
            if (ConfirmacaoSistema(regra.pergunta, u"S"_s)) {
                QString mensagem;
                if (!AtualizaDataEntrega(ctx.db, pedidos, db::DataServidor(ctx.db).date(),
                                         mensagem)) {
                    MensagemSistema(mensagem, u"E"_s);
                    return false;
                }
            }
        } else if (!ConfirmacaoSistema(regra.pergunta, u"S"_s)) {
            return false;
        }
        break;
    case AutorizacaoCentral::Nenhuma:
        break;
    }
    if (regra.qtdConferida) {
        QString mensagem;
        if (!ctx.AtualizaQtdConferida) {
            MensagemSistema(u"Atualização da quantidade conferida indisponível."_s, u"E"_s);
            return false;
        }
        if (!ctx.AtualizaQtdConferida(mensagem)) {
            MensagemSistema(mensagem, u"E"_s);
            return false;
        }
    }
    bool registrou = false;
    if (!regra.nome.isEmpty()) {
        QString mensagem;
        if (!RegistraDesbloqueio(ctx.db, pedidos, regra.nome, mensagem))
            return falhaDesbloqueioCentral(ctx, mensagem);
        registrou = true;
        if (pagina == PaginaValidacaoCentral::Estoque) {
            const int company = pedidos.FieldByName(u"COD_EMP"_s).AsInteger();
            const int order = pedidos.FieldByName(u"COD_PED"_s).AsInteger();
            db::Dataset &itens = ctx.cdsItens;
            if (itens.Filtered())
                itens.SetFiltered(false);
            itens.First();
            while (!itens.Eof()) {
                if (itens.FieldByName(u"COD_EMP"_s).AsInteger() == company &&
                    itens.FieldByName(u"COD_PED"_s).AsInteger() == order) {
                    itens.Edit();
                    itens.FieldByName(u"VALIDACAO_SALDO_ESTOQUE"_s).SetValue(u"OK"_s);
                    itens.Post();
                }
                itens.Next();
            }
        }
    }
    QString mensagem;
    if (!RevalidaPedido(ctx, pagina, mensagem))
        falhaDesbloqueioCentral(ctx, mensagem);
    return registrou;
}

} // namespace tarvo::sales
