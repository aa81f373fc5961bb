#pragma once

// The save of a routine window's help text in one language: the master row, its field and
// routine lists and the change log, in one transaction. The help window calls it; it holds no
// widget.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

struct TextoAjuda {
    QString chave;        // CLASSE: the window's help key
    QString sufixoTabela; // "", "_EN", "_ES": the language's tables
    QString idioma;       // IDIOMA of the log: "PT", "EN", "ES"
    std::optional<int> id; // the master row's ID; none: a new text
    QString link;
    QString resumo;
    QString detalhes;
    QList<QStringList> campos;  // CAMPO, EXTERNO, DESCRICAO, in order
    QList<QStringList> rotinas; // NOME_ROTINA, CAMINHO, DESCRICAO, in order
};

struct AutorAjuda {
    int empresa = 0;
    int usuario = 0;
    QString nome;    // the log's USUARIO
    QString estacao; // ESTACAO_CAD / ESTACAO_ALT and the log's ESTACAO
};

// Writes the text and returns its ID. A new text is approved ('S') and numbered after the
// Portuguese table whatever the language, so a key has one ID; log rows take the next log
// number. Both numbers come from ProximoCodigo, so two workstations never share one. The user
// must hold the help edit right (UsuarioEditaAjuda). `etapa` follows the step being run, so a
// failure (thrown after the rollback) can name it.
int GravaTextoAjuda(db::Database &db, const AutorAjuda &autor, const TextoAjuda &texto,
                    QString &etapa);

} // namespace tarvo::app
