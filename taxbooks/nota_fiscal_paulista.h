#pragma once

// The São Paulo invoice-programme file for issuers of printed invoices: a header (10), per
// outgoing invoice of the branch and period its record 20, items (30), totals (40), transport
// (50) and additional data (60), and a closing record (90). The run reads the invoices through
// SP_ERP_CONSCAT20/30/40_SAIDA and hands each record's values, as texts, to a writer; the
// window shows the coloured log.

#include "framework/db/row_set.h"
#include "taxbooks/sintegra_file.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// Takes the records in layout order; each call gives -1 when the record was refused.
class EscritorNFPaulista {
public:
    virtual ~EscritorNFPaulista() = default;
    virtual int Inicia(const QString &pasta, const QString &pastaPrograma) = 0;
    // tipo 10, 20, 30, 40, 50, 60 or 90, with the record's values in layout order.
    virtual int Registro(int tipo, const QStringList &valores) = 0;
    virtual int Finaliza() = 0;
};

// Ours: the records "|"-separated after their type, CRLF, Windows-1252, written at Finaliza
// to the folder's "NFPaulista.txt" when every record was accepted, else to
// "erro_NFPaulista.txt" with each refusal after the records. A record is refused when a value
// holds "|" or a line break, or cannot be written in Windows-1252, or a value the layout needs
// is empty (the CNPJ of 10, the number and series of 20, the product code of 30).
std::unique_ptr<EscritorNFPaulista> CriaEscritorNFPaulista();
// Tests put a scripted writer in place of ours; an empty factory restores it.
void instalaEscritorNFPaulista(std::function<std::unique_ptr<EscritorNFPaulista>()> fabrica);

struct ParametrosNFPaulista {
    int empresa = 0;
    int filial = 0;
    QDate dataIni;
    QDateTime dataFim;
    QString pasta;         // the output folder as typed
    QString pastaPrograma; // the program's folder without its final separator
};

// The refusal before a run, with the control to focus; empty when it may start.
struct RecusaNFPaulista {
    QString mensagem;
    QString controle;
};
RecusaNFPaulista ConfereParametrosNFPaulista(const ParametrosNFPaulista &p);

struct ResultadoNFPaulista {
    int gravados = 0;
    int recusados = 0;
    bool sucesso = false; // decides which file "Abrir Arquivo" opens
};

// The argument log of a refused record: one "    Label: value" line per argument, CR between.
QString LogArgumentosNFPaulista(int tipo, const QStringList &valores);

// The run of the checked parameters; `aviso` shows "Verifique os arquivo de saída em …" when
// the file is closed. Database and writer start/close errors reach the caller.
ResultadoNFPaulista GeraArquivoNFPaulista(db::Database &db, const ParametrosNFPaulista &p,
                                          EscritorNFPaulista &escritor, const LogSintegra &log,
                                          const std::function<void(const QString &)> &aviso);

// The file "Abrir Arquivo" opens: the folder text followed by the name.
QString ArquivoSaidaNFPaulista(const QString &pasta, bool sucesso);

// The branch's outgoing invoices issued from the first day through the whole last day, by
// number, series and entry.
db::RowSet SP_ERP_CONSCAT20_SAIDA(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                  const QDate &PDATA_INI, const QDate &PDATA_FIM);
// One invoice's items with their products' description and unit.
db::RowSet SP_ERP_CONSCAT30_SAIDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_LANC);
// One invoice's totals; the exempt amount is the exit book's.
db::RowSet SP_ERP_CONSCAT40_SAIDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_LANC);

} // namespace tarvo::taxbooks
