#include "purchasing/autorizacao_requisicao.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "purchasing/requisicao_compra.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

int daTabela(std::initializer_list<int> codigos, int indice)
{
    if (indice < 0 || indice >= int(codigos.size()))
        return -1;
    return *(codigos.begin() + indice);
}

// A line already in a quotation batch or an order keeps its requisition approved.
const char *const kSemItensEmAndamento =
    " AND NOT EXISTS (SELECT 1 FROM CC_REQ_ITEM I WHERE I.COD_EMP = CC_REQUISICAO.COD_EMP AND "
    "I.COD_REQ = CC_REQUISICAO.COD_REQ AND (COALESCE(I.STATUS_COTACAO, 0) > 0 OR "
    "I.PD_COMPRA_FLAG = 'S' OR COALESCE(I.PD_COMPRA_COD, 0) > 0))";

bool temItensEmAndamento(db::Database &db, int empresa, int requisicao)
{
    return !db.scalar(S("SELECT 1 FROM CC_REQ_ITEM WHERE COD_EMP = ? AND COD_REQ = ? AND "
                        "(COALESCE(STATUS_COTACAO, 0) > 0 OR PD_COMPRA_FLAG = 'S' OR "
                        "COALESCE(PD_COMPRA_COD, 0) > 0) LIMIT 1"),
                      {empresa, requisicao})
                .isNull();
}

QString lista(const QList<int> &codigos)
{
    QStringList textos;
    for (int c : codigos)
        textos << QString::number(c);
    return textos.join(S(", "));
}

// One guarded status write per requisition; `condicaoExtra` a fixed fragment.
ResultadoAutorizacao muda(db::Database &db, int empresa, const QList<int> &requisicoes, int de,
                          int para, bool protegeAndamento)
{
    ResultadoAutorizacao r;
    db::Transaction tx(db);
    for (int requisicao : requisicoes) {
        if (protegeAndamento && temItensEmAndamento(db, empresa, requisicao)) {
            r.comItensEmAndamento << requisicao;
            continue;
        }
        QSqlQuery q =
            db.exec(S("UPDATE CC_REQUISICAO SET STATUS = ? WHERE COD_EMP = ? AND "
                      "COD_REQ = ? AND STATUS = ?") +
                        (protegeAndamento ? QLatin1String(kSemItensEmAndamento) : QLatin1String()),
                    {para, empresa, requisicao, de});
        (q.numRowsAffected() == 1 ? r.gravadas : r.ignoradas) << requisicao;
    }
    tx.commit();
    return r;
}

} // namespace

int StatusSituacaoAtual(int situacaoAtual)
{
    return daTabela({AguardandoAprovacao, Aprovada, NaoAprovada}, situacaoAtual);
}

int StatusTransitorio(int paraSituacao)
{
    return daTabela({EmAprovacao, EmNaoAprovacao, EmCancelamento}, paraSituacao);
}

int StatusFinal(int paraSituacao)
{
    return daTabela({Aprovada, NaoAprovada, Cancelada}, paraSituacao);
}

QString ValidaSituacoes(int situacaoAtual, int paraSituacao)
{
    if ((situacaoAtual == 1 && paraSituacao == 0) || (situacaoAtual == 2 && paraSituacao == 1))
        return S("Tipos de situação para alteração da Requisição devem\nser diferentes. "
                 "Operação cancelada!");
    return QString();
}

QString ResultadoAutorizacao::aviso() const
{
    QStringList partes;
    if (!ignoradas.isEmpty())
        partes << S("Requisições alteradas por outro usuário, não processadas: ") +
                      lista(ignoradas);
    if (!comItensEmAndamento.isEmpty())
        partes << S("Requisições com itens em lote de cotação ou pedido de compra, não "
                    "processadas: ") +
                      lista(comItensEmAndamento);
    return partes.join(QLatin1Char('\n'));
}

ResultadoAutorizacao MoveParaSituacao(db::Database &db, int empresa, const QList<int> &requisicoes,
                                      int situacaoAtual, int paraSituacao)
{
    const int de = StatusSituacaoAtual(situacaoAtual);
    return muda(db, empresa, requisicoes, de, StatusTransitorio(paraSituacao),
                de == Aprovada && paraSituacao != 0);
}

ResultadoAutorizacao RetiraDaSituacao(db::Database &db, int empresa, const QList<int> &requisicoes,
                                      int paraSituacao)
{
    return muda(db, empresa, requisicoes, StatusTransitorio(paraSituacao), AguardandoAprovacao,
                false);
}

QString ValidaMotivo(const QString &motivo)
{
    const QString texto = motivo.trimmed();
    if (texto.isEmpty())
        return S("Obrigatório informar o motivo!");
    if (texto.size() <= 14)
        return S("Motivo deve ter 15 ou mais caracteres!");
    return QString();
}

QString MotivoGravado(const QString &motivo)
{
    return motivo.trimmed().left(80).toUpper();
}

ResultadoAutorizacao AplicaSituacao(db::Database &db, const ConfirmacaoAutorizacao &c,
                                    const QList<int> &requisicoes)
{
    ResultadoAutorizacao r;
    const int de = StatusTransitorio(c.paraSituacao);
    db::Transaction tx(db);
    const QDateTime agora = db.serverDateTime();
    const QString motivo = MotivoGravado(c.motivo);
    for (int requisicao : requisicoes) {
        QString sql;
        QVariantList valores;
        switch (c.paraSituacao) {
        case 0:
            sql = S("UPDATE CC_REQUISICAO SET STATUS = 4, DATA_AUTORIZ = ?, COD_AUTORIZ = ?, "
                    "NOME_AUTORIZ = ?, DATA_N_APROVACAO = NULL, COD_USER_N_APROVACAO = NULL, "
                    "USUARIO_N_APROVACAO = NULL, MOTIVO_N_APROVACAO = NULL, DATA_CANC = NULL, "
                    "COD_USER_CANC = NULL, USUARIO_CANC = NULL, MOTIVO_CANC = NULL");
            valores = {agora, c.codAutorizador, c.nomeAutorizador};
            break;
        case 1:
            sql = S("UPDATE CC_REQUISICAO SET STATUS = 3, DATA_N_APROVACAO = ?, "
                    "COD_USER_N_APROVACAO = ?, USUARIO_N_APROVACAO = ?, MOTIVO_N_APROVACAO = ?");
            valores = {agora, c.codUser, c.usuario, motivo};
            break;
        default:
            sql = S("UPDATE CC_REQUISICAO SET STATUS = 6, DATA_CANC = ?, COD_USER_CANC = ?, "
                    "USUARIO_CANC = ?, MOTIVO_CANC = ?");
            valores = {agora, c.codUser, c.usuario, motivo};
            break;
        }
        const bool protege = c.paraSituacao != 0;
        if (protege && temItensEmAndamento(db, c.empresa, requisicao)) {
            r.comItensEmAndamento << requisicao;
            continue;
        }
        QSqlQuery q = db.exec(sql + S(" WHERE COD_EMP = ? AND COD_REQ = ? AND STATUS = ?") +
                                  (protege ? QLatin1String(kSemItensEmAndamento) : QLatin1String()),
                              valores + QVariantList{c.empresa, requisicao, de});
        (q.numRowsAffected() == 1 ? r.gravadas : r.ignoradas) << requisicao;
    }
    tx.commit();
    return r;
}

} // namespace tarvo::purchasing
