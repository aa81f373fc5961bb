#pragma once

// GNRE guides of the ICMS withheld by tax substitution on a branch's sales to another state:
// the list of a branch, destination state and exit date; the portal's XML lot (at most 50
// guides a file, namespace of the portal's lot schema); the offline TAB record handed to the
// GNRE desktop program; and the marking of the invoices whose guide was produced.
//
// SP_ERP_ATUALIZA_GNRE sets the invoice's GNRE_ST to "1" and DATA_GERACAO_GNRE_ST to the
// server's time.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

inline constexpr int kGuiasPorLoteGnre = 50;

// One invoice of the list; the texts of names and addresses without accents.
struct GuiaGnre {
    int codEmp = 0;
    int codDiv = 0;
    int codLanc = 0;
    int nf = 0;
    QDate dtSaida;
    QDate dtEmissao;
    double vrIcmsSub = 0;
    QString gnreSt;
    // The party (customer, or the supplier of invoices with payment term 99).
    QString razaoSocial, ie, endereco, cidade, uf, cep, pessoa, telefones, obs;
    int codIbge = 0;
    // The issuing branch.
    QString cnpj, razaoSocialEmit, ieEmit, enderecoEmit, cepEmit, telefonesEmi, ufEmit;
    int cidEmit = 0;
};

// The list of the company's branch for the party's state and the exit day. Without
// "S/Convênio" the invoices with withheld ICMS; with it, the invoices with an item of internal
// ST rate, their value recomputed from the items: the sum of round(VR_LV_CONTABIL × (1 + IVA /
// 100) × internal rate / 100, 2) − VR_LV_ICMS, the IVA of the product's tax line for the
// item's CFOP and the state (none: the item adds nothing).
QList<GuiaGnre> PesquisaGnreSt(db::Database &db, int empresa, int filial, const QString &uf,
                               const QDate &dataSaida, bool semConvenio);

// One lot file: the declaration, TLote_GNRE/guias and a TDadosGNRE per guide, no line breaks.
// "S/Convênio" leaves out the issuer's state registration.
QByteArray LoteXmlGnre(const QList<GuiaGnre> &guias, bool semConvenio);

struct ResultadoLotesGnre {
    QStringList arquivos;     // the files written whole, in order
    int guiasMarcadas = 0;
    bool cancelado = false;   // a file name was not given
    QString falha;            // why a file could not be written; empty otherwise
};

// Writes the lots of 50 guides, each under a temporary name renamed when complete, asking
// `caminho` for each file's name (nullopt: stop there). Every invoice is marked when every
// file was written; a cancel marks nothing; a write failure stops the run, is returned in
// `falha`, and only the invoices of the files written before it are marked. The marks are one
// transaction, after the files.
ResultadoLotesGnre GeraLotesGnre(db::Database &db, const QList<GuiaGnre> &guias,
                                 bool semConvenio,
                                 const std::function<std::optional<QString>(int arquivo)> &caminho);

// The offline record: 21 fields joined by TAB, CR LF, Windows-1252. `cepInvalido` is set when
// the party's CEP has not eight digits (field 18 is then empty). A note longer than six digits
// is refused, never cut to another number.
struct RegistroGnreTexto {
    QByteArray bytes;
    bool cepInvalido = false;
};
RegistroGnreTexto RegistroTextoGnre(const GuiaGnre &guia);

// The offline run for one guide, after the window asked whether to print a produced one again:
// writes GNRE.TXT in `pasta` (refused with "Diretório … não existe ou está inacessível!" when the
// folder is missing), starts `programa` with the file's path as its one argument when set (no
// shell), keeps a dated copy "GNREddmmyyyy_hhmmss.txt" beside it and marks the invoice.
struct ResultadoGnreTexto {
    QString arquivo;
    bool programaIniciado = false;
    bool cepInvalido = false;
};
ResultadoGnreTexto GeraGnreTexto(db::Database &db, const GuiaGnre &guia, const QString &pasta,
                                 const QString &programa);

// The settings: [GNRE] PASTA (default the folder GNRE of the home folder) and [GNRE] PROGRAMA
// (the GNRE program's command; empty: the file is written and its path shown), in KELM.INI.
QString PastaGnre();
QString ProgramaGnre();

// Marks one invoice as produced through SP_ERP_ATUALIZA_GNRE.
void MarcaGnreProduzida(db::Database &db, int empresa, int filial, int codLanc);

// The invoice PLANC of the branch, marked as its guide produced.
void SP_ERP_ATUALIZA_GNRE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PLANC);

} // namespace tarvo::invoicing
