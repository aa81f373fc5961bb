#pragma once

// The options of one EFD Contribuições run, taken from the generation window when "Gerar" is
// clicked and read by the whole generation. Apart from SPED Fiscal's options of the same name.

#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace tarvo::taxbooks::efd_contribuicoes {

enum class ModoGeracao { Documental = 0, Consolidado = 1 };

// The record selection's 23 entries are read by position (1-based as on screen).
constexpr int kEntradas = 23;

struct TParamGeracao {
    QString ListaFiliais;     // "(1, 3)"
    int TipoDocumento = 0;    // 0 "Todas", 1 "Saídas", 2 "Entradas", 3 "PDV"
    bool ErroGeracao = false; // a record was refused
    QDate DataInicial;        // first day of the month of the typed start
    QDate DataFinal;          // last day of that month
    ModoGeracao Modo = ModoGeracao::Documental;
    int TipoEscrituracao = 0; // 0 original, 1 rectifying
    QString ReciboAnterior;   // empty for an original file

    int empresa = 0;
    QString usuario;
    QString pastaSaida;              // the accountant's PATH_ARQUIVO
    QString contabilista;            // NOME of the chosen accountant
    int TempoLimite = 90;            // seconds
    bool codigoAlfanumerico = false; // CONSIDERA_CODPROD_ALFANUMERICO = 'S'
    QList<bool> selecao = QList<bool>(kEntradas, true);
    // The SAT equipment search the run makes per branch; a test gives one of its own.
    std::function<db::RowSet(db::Database &, int, const QString &, const QDate &, const QDate &)>
        C860 = &PRC_ERP_CONS_C860;

    bool documental() const { return Modo == ModoGeracao::Documental; }
    bool marcado(int posicao) const { return selecao.value(posicao - 1, false); }
    bool gera0500() const { return marcado(8); }
    bool geraC500() const { return marcado(documental() ? 16 : 18); }
    bool geraD100() const { return marcado(19); }
    bool geraC170() const { return marcado(10); }
    // @PTIPO of the unit, product and block M searches: the document type in either mode (a
    // consolidated run once passed whatever the previous documental run had left), 4 for all
    // documents without the items entry.
    int tipoLista() const
    {
        return documental() && TipoDocumento == 0 && !geraC170() ? 4 : TipoDocumento;
    }
};

} // namespace tarvo::taxbooks::efd_contribuicoes
