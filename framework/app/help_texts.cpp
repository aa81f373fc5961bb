#include "framework/app/help_texts.h"

#include "framework/app/help_schema.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::app {

namespace {

// Only the three languages' tables are ever named in the statements.
QString sufixo(const QString &sufixoTabela)
{
    if (sufixoTabela.isEmpty() || sufixoTabela == u"_EN" || sufixoTabela == u"_ES")
        return sufixoTabela;
    throw Error(QStringLiteral("Idioma da ajuda desconhecido: %1.").arg(sufixoTabela));
}

} // namespace

int GravaTextoAjuda(db::Database &db, const AutorAjuda &autor, const TextoAjuda &texto,
                    QString &etapa)
{
    const QString sfx = sufixo(texto.sufixoTabela);
    etapa = QStringLiteral("ERRO ao INICIAR TRANSAÇÃO na base de dados \"AJUDA\"!");
    db::Transaction tx(db);
    etapa = QStringLiteral("ERRO ao SALVAR DADOS MESTRE DA AJUDA!");
    if (!UsuarioEditaAjuda(db, autor.empresa, autor.usuario))
        throw Error(QStringLiteral("O usuário não tem permissão para alterar textos de ajuda."));
    const QDateTime now = db.serverDateTime();
    int id = 0;
    if (!texto.id) {
        id = ProximoCodigo(db, QStringLiteral("ID"), QStringLiteral("T_AJUDA"));
        db.exec(QStringLiteral("INSERT INTO T_AJUDA") + sfx +
                    QStringLiteral(" (ID, CLASSE, APROVADO, ESTACAO_CAD, DATAHORA_CAD, LINK, "
                                   "RESUMO, DETALHES) VALUES (?, ?, 'S', ?, ?, ?, ?, ?)"),
                {id, texto.chave, autor.estacao, now, texto.link, texto.resumo, texto.detalhes});
    } else {
        id = *texto.id;
        db.exec(QStringLiteral("UPDATE T_AJUDA") + sfx +
                    QStringLiteral(" SET ESTACAO_ALT = ?, DATAHORA_ALT = ?, LINK = ?, "
                                   "RESUMO = ?, DETALHES = ? WHERE ID = ?"),
                {autor.estacao, now, texto.link, texto.resumo, texto.detalhes, id});
    }

    const auto gravaLinhas = [&](const QString &table, const QString &positionColumn,
                                 const QString &columns, const QList<QStringList> &rows) {
        db.exec(QStringLiteral("DELETE FROM ") + table + sfx + QStringLiteral(" WHERE ID = ?"),
                {id});
        const QString insert = QStringLiteral("INSERT INTO ") + table + sfx +
                               QStringLiteral(" (ID, ") + positionColumn + QStringLiteral(", ") +
                               columns + QStringLiteral(") VALUES (?, ?, ?, ?, ?)");
        int position = 0;
        for (const QStringList &row : rows)
            db.exec(insert, {id, ++position, row.value(0), row.value(1), row.value(2)});
    };
    etapa = QStringLiteral("ERRO ao SALVAR CAMPOS DA AJUDA!");
    gravaLinhas(QStringLiteral("T_AJUDA_CAMPOS"), QStringLiteral("ID_CAMPO"),
                QStringLiteral("CAMPO, EXTERNO, DESCRICAO"), texto.campos);
    etapa = QStringLiteral("ERRO ao SALVAR ROTINAS DA AJUDA!");
    gravaLinhas(QStringLiteral("T_AJUDA_RELACAO_ROTINAS"), QStringLiteral("ID_ROTINA"),
                QStringLiteral("NOME_ROTINA, CAMINHO, DESCRICAO"), texto.rotinas);

    etapa = QStringLiteral("ERRO ao inserir LOG DE ALTERAÇÃO da tabela MESTRE da ajuda!");
    const int logId = ProximoCodigo(db, QStringLiteral("ID_LOG"), QStringLiteral("T_AJUDA_LOG"));
    db.exec(QStringLiteral("INSERT INTO T_AJUDA_LOG (ID_LOG, IDIOMA, ID_AJUDA, CLASSE, APROVADO, "
                           "LINK, RESUMO, DETALHES, USUARIO, ESTACAO, DATAHORA) "
                           "SELECT ?, ?, ID, CLASSE, APROVADO, LINK, RESUMO, DETALHES, ?, ?, ? "
                           "FROM T_AJUDA") +
                sfx + QStringLiteral(" WHERE ID = ?"),
            {logId, texto.idioma, autor.nome, autor.estacao, now, id});
    etapa = QStringLiteral("ERRO ao inserir LOG DE ALTERAÇÃO da tabela CAMPOS da ajuda!");
    db.exec(QStringLiteral("INSERT INTO T_AJUDA_CAMPOS_LOG (ID_LOG, ID_CAMPO, CAMPO, EXTERNO, "
                           "DESCRICAO) SELECT ?, ID_CAMPO, CAMPO, EXTERNO, DESCRICAO FROM "
                           "T_AJUDA_CAMPOS") +
                sfx + QStringLiteral(" WHERE ID = ?"),
            {logId, id});
    etapa = QStringLiteral("ERRO ao inserir LOG DE ALTERAÇÃO da tabela ROTINAS da ajuda!");
    db.exec(QStringLiteral("INSERT INTO T_AJUDA_RELACAO_ROTINAS_LOG (ID_LOG, ID_ROTINA, "
                           "NOME_ROTINA, CAMINHO, DESCRICAO) SELECT ?, ID_ROTINA, "
                           "NOME_ROTINA, CAMINHO, DESCRICAO FROM T_AJUDA_RELACAO_ROTINAS") +
                sfx + QStringLiteral(" WHERE ID = ?"),
            {logId, id});
    etapa = QStringLiteral("ERRO ao CONCLUIR TRANSAÇÃO na base de dados \"AJUDA\"!");
    tx.commit();
    return id;
}

} // namespace tarvo::app
