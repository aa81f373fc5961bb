#include "sales/situacao_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "sales/parametros_venda.h"
#include "sales/regras_pedido.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

QString column(const QSqlQuery &q, const char *name)
{
    return q.value(db::requireColumn(q.record(), text(name))).toString().trimmed();
}

} // namespace

DireitosPedidoUsuario DireitosPedidoUsuario::le(db::Database &db, int company, int user)
{
    DireitosPedidoUsuario d;
    d.codUsuario = user;
    QSqlQuery u = db.exec(text("SELECT HAB_ALT_SIT_PEDIDO, HAB_ALTERACAO_PED_VENDA, "
                               "BLOQ_ALT_PD_EMPROCESSO, HAB_REABERTURA_PED, HAB_LIB_FAT_TP_MOVTO, "
                               "HAB_ALT_PED_SEP_PRO FROM TUSUARIOS "
                               "WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                          {company, user});
    if (u.next()) {
        d.HAB_ALT_SIT_PEDIDO = column(u, "HAB_ALT_SIT_PEDIDO");
        d.HAB_ALTERACAO_PED_VENDA = column(u, "HAB_ALTERACAO_PED_VENDA");
        d.BLOQ_ALT_PD_EMPROCESSO = column(u, "BLOQ_ALT_PD_EMPROCESSO");
        d.HAB_REABERTURA_PED = column(u, "HAB_REABERTURA_PED");
        d.HAB_LIB_FAT_TP_MOVTO = column(u, "HAB_LIB_FAT_TP_MOVTO");
        d.HAB_ALT_PED_SEP_PRO = column(u, "HAB_ALT_PED_SEP_PRO");
    }
    d.BLOQ_ALT_EMPROCESSO = ParametrosVenda::le(db).BLOQ_ALT_EMPROCESSO;
    return d;
}

bool VerificaPermissaoAlteracao(const DireitosPedidoUsuario &direitos)
{
    if (direitos.HAB_ALTERACAO_PED_VENDA == QLatin1String("N")) {
        MensagemSistema(
            text("Usuário não possui privilégio para efetuar alteração no pedido de venda!"),
            text("E"));
        return false;
    }
    return true;
}

bool VerificaUsuarioEmProcesso(db::Database &db, int company, int order,
                               const DireitosPedidoUsuario &direitos)
{
    QSqlQuery q = db.exec(text("SELECT SITUACAO, COD_USUARIO_EMPROCESSO, USUARIO_EMPROCESSO, "
                               "DT_STATUS_EMPROCESSO FROM PV_PEDIDO "
                               "WHERE COD_EMP = ? AND COD_PED = ?"),
                          {company, order});
    if (!q.next() || q.value(0).toString().trimmed() != QLatin1String("P"))
        return true;
    const QString rule = direitos.BLOQ_ALT_EMPROCESSO;
    const bool applies =
        rule == QLatin1String("S") ||
        (rule == QLatin1String("U") && direitos.BLOQ_ALT_PD_EMPROCESSO == QLatin1String("S"));
    if (!applies)
        return true;
    const int owner = q.value(1).toInt();
    if (owner == 0 || owner == direitos.codUsuario)
        return true;
    const QDateTime since = q.value(3).toDateTime();
    MensagemSistema(text("Alteração não permitida! Somente o usuário que alterou a\rsituação do "
                         "pedido para 'Em Processo' poderá alterá-lo!\rUsuário: ") +
                        q.value(2).toString() + text("\r") + text("Data: ") +
                        (since.isValid() ? since.toString(text("dd/MM/yyyy HH:mm:ss"))
                                         : QString()),
                    text("I"));
    return false;
}

QString ProximaSituacaoSeparacao(const QString &situacao)
{
    const QString s = situacao.trimmed();
    if (s == QLatin1String("A"))
        return text("S");
    if (s == QLatin1String("S"))
        return text("P");
    if (s == QLatin1String("P"))
        return text("A");
    return QString();
}

QString PrefixoFalhaStatusPedido()
{
    return text("Não foi possível atualizar o retorno do pedido. Mensagem Original : ");
}

RetornoSituacao AlteraSituacaoPedido(db::Database &db, const MudancaSituacao &m)
{
    QString sql = text("UPDATE PV_PEDIDO SET SITUACAO = ?");
    QVariantList params{m.para};
    if (m.registraEmProcesso) {
        sql += text(", COD_USUARIO_EMPROCESSO = ?, USUARIO_EMPROCESSO = ?, "
                    "DT_STATUS_EMPROCESSO = ?");
        params << m.codUsuario << m.usuario << db.serverDateTime();
    }
    sql += text(" WHERE COD_EMP = ? AND COD_PED = ? AND SITUACAO = ?");
    params << m.company << m.order << m.de;
    if (m.respeitaTrava)
        sql += text(" AND COALESCE(STATUS_PED, 'D') NOT IN ('B', 'H')");
    if (m.lote) {
        sql += text(" AND COD_LOTE = ?");
        params << *m.lote;
    }

    db::Transaction tx(db);
    RetornoSituacao r;
    {
        db::Savepoint order(db);
        if (db.exec(sql, params).numRowsAffected() <= 0) {
            order.release();
            tx.commit();
            return r;
        }
        try {
            db::Savepoint feed(db);
            AtualizaStatusPedidoEnvio(db, m.company, m.order, m.para, text("X"));
            feed.release();
        } catch (const std::exception &e) {
            // The order and its feed row move together or not at all.
            r.resultado = ResultadoSituacao::FalhaStatus;
            r.erro = errorMessage(e);
            order.rollback();
            tx.commit();
            return r;
        }
        order.release();
    }
    tx.commit();
    r.resultado = ResultadoSituacao::Alterada;
    return r;
}

ResumoSituacoes MoveTodosPedidos(db::Database &db, int company, const QList<LinhaSituacao> &linhas,
                                 const QString &para, std::optional<int> lote,
                                 const QString &prefixoFalha)
{
    ResumoSituacoes resumo;
    for (const LinhaSituacao &l : linhas) {
        const QString bloqueado = l.PED_BLOQUEADO_TPMOVTO.trimmed();
        const bool rascunho = l.APELIDO_TIPO_MOVTO.trimmed() == QLatin1String("PED RASCUNHO AFV");
        const QString situacao = l.situacao.trimmed();
        if ((!bloqueado.isEmpty() && bloqueado != QLatin1String("N") && !rascunho) ||
            situacao == QLatin1String("S") || situacao == QLatin1String("P") ||
            situacao == QLatin1String("F") || situacao == QLatin1String("C")) {
            ++resumo.ignorados;
            continue;
        }
        MudancaSituacao m;
        m.company = company;
        m.order = l.order;
        m.de = situacao;
        m.para = para;
        m.lote = lote;
        const RetornoSituacao r = AlteraSituacaoPedido(db, m);
        switch (r.resultado) {
        case ResultadoSituacao::Alterada:
            ++resumo.alterados;
            break;
        case ResultadoSituacao::NaoAlterada:
            ++resumo.ignorados;
            break;
        case ResultadoSituacao::FalhaStatus:
            ++resumo.falhas;
            MensagemSistema(prefixoFalha + r.erro, text("E"));
            break;
        }
    }
    return resumo;
}

} // namespace tarvo::sales
