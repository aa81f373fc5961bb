#include "pricing/negociacao_precos.h"

#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <sodium.h>

namespace tarvo::pricing {

namespace {

const QString colunasNegociacao = QStringLiteral(
    "COD_EMP, COD_CLI, COD_PROD, SEQUENCIA, VLR_VENDA, VLR_COMPRA, PERC_COMISSAO, VLR_NEGOC,"
    " PERC_COMISSAO_NEGOC, TIPO_VALIDADE, DT_VAL_INI, DT_VAL_FIM, STATUS, DT_NEGOCIACAO,"
    " DT_ALTERA, USUARIO");

bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

int SorteiaSenhaNegociacao()
{
    if (sodium_init() < 0)
        throw Error(QStringLiteral("Não foi possível iniciar o gerador de senhas."));
    // 1000 to 9998, as the codes were always drawn.
    return 1000 + int(randombytes_uniform(8999));
}

int ProximaSequencia(db::Database &db, int empresa, int cliente)
{
    // Two workstations inserting for the same customer must not take the same number.
    db::lockCounter(db, QStringLiteral("NUMERACAO"),
                    QStringLiteral("VD_NEGOCPRECO.SEQUENCIA/%1/%2").arg(empresa).arg(cliente));
    const int maior = db.scalar(QStringLiteral("SELECT MAX(SEQUENCIA) FROM VD_NEGOCPRECO WHERE"
                                               " COD_EMP = ? AND COD_CLI = ?"),
                                {empresa, cliente})
                          .toInt();
    return maior > 0 ? maior + 1 : 1;
}

bool SenhaNegociacaoExiste(db::Database &db, int empresa, int cliente, int senha, int produto)
{
    return !SP_ERP_CONS_SENHA_NEG_PRECO(db, {.PCOD_EMP = empresa,
                                             .PCOD_CLI = cliente,
                                             .PCOD_PROD = produto,
                                             .PINFSENHA = QStringLiteral("S"),
                                             .PSENHA = senha})
                .isEmpty();
}

int ContaNegociacoesAbertas(db::Database &db, int empresa, int cliente)
{
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM VD_NEGOCPRECO WHERE COD_EMP = ? AND"
                               " COD_CLI = ? AND STATUS = 'A'"),
                {empresa, cliente})
        .toInt();
}

bool ExisteNegociacaoAberta(db::Database &db, int empresa, int cliente, int produto)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM VD_NEGOCPRECO WHERE COD_EMP = ? AND"
                                    " COD_CLI = ? AND COD_PROD = ? AND STATUS = 'A'"),
                     {empresa, cliente, produto})
               .toInt() > 0;
}

db::RowSet SP_ERP_CONS_SENHA_NEG_PRECO(db::Database &db,
                                       const SP_ERP_CONS_SENHA_NEG_PRECO_Args &args)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT ") + colunasNegociacao +
                              QStringLiteral(", SENHA_NEGOC_ESPECIFICA FROM VD_NEGOCPRECO"
                                             " WHERE COD_EMP = ? AND COD_CLI = ? AND COD_PROD = ?"
                                             " ORDER BY SEQUENCIA"),
                          {args.PCOD_EMP, args.PCOD_CLI, args.PCOD_PROD});
    db::RowSet todas = db::RowSet::fromQuery(q);
    const bool comSenha = args.PINFSENHA.trimmed().toUpper() == u"S";
    const QString senha = QString::number(args.PSENHA);
    const qsizetype hash = todas.columnIndex(QStringLiteral("SENHA_NEGOC_ESPECIFICA"));
    db::RowSet saida;
    saida.columns = todas.columns.mid(0, hash);
    for (const QVariantList &row : std::as_const(todas.rows)) {
        if (comSenha && !verifyPassword(row.value(hash).toString(), senha))
            continue;
        saida.rows.append(row.mid(0, hash));
    }
    return saida;
}

SP_ERP_AGLUTINA_SENHAS_NEGOCPRECO_Result
SP_ERP_AGLUTINA_SENHAS_NEGOCPRECO(db::Database &db, int PCOD_EMP, int PCOD_CLI)
{
    const int senha = SorteiaSenhaNegociacao();
    const QString hash = hashPassword(QString::number(senha));
    db::Transaction tx(db);
    QSqlQuery q = db.exec(QStringLiteral("UPDATE VD_NEGOCPRECO SET SENHA_NEGOC_ESPECIFICA = ?"
                                         " WHERE COD_EMP = ? AND COD_CLI = ? AND STATUS = 'A'"),
                          {hash, PCOD_EMP, PCOD_CLI});
    if (q.numRowsAffected() < 1)
        throw Error(QStringLiteral("Nenhuma negociação em aberto para o cliente."));
    tx.commit();
    return {.PSENHANEGOC = senha};
}

std::optional<RecusaNegociacao> ValidaNegociacao(const DadosNegociacao &d)
{
    const auto recusa = [](const char *mensagem, const char *campo) {
        return RecusaNegociacao{QString::fromUtf8(mensagem), QString::fromLatin1(campo)};
    };
    if (vazio(d.cliente) || d.cliente.toInt() == 0)
        return recusa("Cliente deve ser informado!", "COD_CLI");
    if (vazio(d.produto) || d.produto.toInt() == 0)
        return recusa("Produto deve ser informado!", "COD_PROD");
    if (vazio(d.valorNegociado))
        return recusa("Valor Negociado deve ser informado!", "VLR_NEGOC");
    if (vazio(d.comissaoNegociada))
        return recusa("Percentual de comissão negociado deve ser informado!",
                      "PERC_COMISSAO_NEGOC");
    if (d.periodo) {
        if (!d.inicio.isValid())
            return recusa("Data inicial do período do valor negociado deve ser informada!",
                          "DT_VAL_INI");
        if (!d.fim.isValid())
            return recusa("Data final do período do valor negociado deve ser informada!",
                          "DT_VAL_FIM");
        if (d.inicio > d.fim)
            return recusa("Data final do período do valor negociado deve ser maior ou igual a"
                          " data inicial!",
                          "DT_VAL_FIM");
        if (d.hoje > d.fim)
            return recusa("Período de validade não pode ser menor que a data atual!", "DT_VAL_FIM");
    }
    if (d.inserindo && d.status.trimmed() == u"F")
        return recusa("Status da negociação não pode ser cadastrada como utilizada!", "STATUS");
    // Compared to the cent: the engine may hand back binary noise.
    const qint64 negociado = EmCentavos(d.valorNegociado.toDouble());
    const qint64 compra = EmCentavos(d.valorCompra);
    if (negociado < compra)
        return recusa("Valor de venda negociado não pode ser menor que o de compra!", "VLR_NEGOC");
    return std::nullopt;
}

bool GravaNegociacao(db::Database &db, db::Dataset &negociacoes, int senha,
                     const std::function<void()> &posta)
{
    const bool inserindo = negociacoes.State() == db::DatasetState::Insert;
    if (!inserindo && negociacoes.State() != db::DatasetState::Edit)
        return false;
    // Hashed before the transaction: the slow hash must not hold the numbering lock.
    const QString hash = inserindo && senha > 0 ? hashPassword(QString::number(senha)) : QString();
    db::Transaction tx(db);
    const int empresa = negociacoes.FieldByName(QStringLiteral("COD_EMP")).AsInteger();
    const int cliente = negociacoes.FieldByName(QStringLiteral("COD_CLI")).AsInteger();
    int sequencia = negociacoes.FieldByName(QStringLiteral("SEQUENCIA")).AsInteger();
    if (inserindo) {
        sequencia = ProximaSequencia(db, empresa, cliente);
        negociacoes.FieldByName(QStringLiteral("SEQUENCIA")).SetValue(sequencia);
    }
    const QDateTime agora = db::DataHoraServidor(db);
    negociacoes.FieldByName(QStringLiteral("DT_NEGOCIACAO")).SetValue(agora);
    negociacoes.FieldByName(QStringLiteral("DT_ALTERA")).SetValue(agora);
    if (posta)
        posta();
    else
        negociacoes.Post();
    if (negociacoes.State() == db::DatasetState::Insert ||
        negociacoes.State() == db::DatasetState::Edit)
        return false; // refused by the template's own checks: nothing is kept
    if (!hash.isEmpty())
        db.exec(QStringLiteral("UPDATE VD_NEGOCPRECO SET SENHA_NEGOC_ESPECIFICA = ? WHERE"
                               " COD_EMP = ? AND SEQUENCIA = ? AND COD_CLI = ?"),
                {hash, empresa, sequencia, cliente});
    tx.commit();
    return true;
}

} // namespace tarvo::pricing
