#pragma once

// The NeoGrid files a manufacturer receives: sales (an "02" line per invoice, an "03" per
// item), stock, products, customers and sellers of one company, branch and manufacturer.
// Every field is the value trimmed and cut to its maximum (never padded) followed by "|";
// numbers with "." and all their decimals, losing only trailing decimal zeros to their width
// (any other overflow ends the file naming the row); a value holding "|" is refused naming the
// row. CP1252, CR LF, no trailer, written whole under a temporary name as a job.
//
// The selections (current company, values bound, lists bound as integers):
// - PRC_ERP_CONS_VENDAS_NEOGRID: by invoices (PEST_NFPD 0) the branch's invoices of the period
//   that are not cancelled, by orders (otherwise) the branch's orders of the period that are
//   not cancelled; of each the items of the manufacturer's products, item by item and invoice
//   by invoice. An item is a bonus ("S") when its CFOP register code (NF_LANC_ITEM.COD_FISCAL,
//   the order's movement type for orders) is in the bonus list. Tax values as the invoices
//   stored them (none for orders).
// - PRC_ERP_CONS_ESTOQUE_NEOGRID: the manufacturer's products with their branch balance at the
//   end of the base date (from the stock movements); nothing in transit.
// - PRC_ERP_CONS_PRODUTOS_NEOGRID: the manufacturer's products.
// - PRC_ERP_CONS_CLIENTES_NEOGRID: "1" the customers of the branch's invoices of the period
//   holding the manufacturer's products; otherwise every customer of the company.
// - PRC_ERP_CONS_VENDEDOR_NEOGRID: the company's sellers with their sales supervisor as both
//   manager and supervisor; status "A" active, "I" inactive.

#include "framework/app/job_runner.h"
#include "framework/records/delimited_record.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

enum class TipoArquivoNeoGrid { Vendas, Estoque, Produtos, Clientes, Vendedores };

// The fixed CNPJ that closes the product, customer and seller headers (the exchange's layout).
inline constexpr const char *kCnpjCabecalhoNeoGrid = "03887830009046";

// A selection's rows, columns found by name without regard to case; a column the rows do not
// have is refused loudly.
class LinhasNeoGrid {
public:
    explicit LinhasNeoGrid(QStringList colunas = {});
    void adiciona(QVariantList linha) { linhas_ << std::move(linha); }
    int tamanho() const { return int(linhas_.size()); }
    QVariant valor(int linha, const QString &coluna) const;

private:
    QStringList colunas_;
    QList<QVariantList> linhas_;
};

LinhasNeoGrid PRC_ERP_CONS_VENDAS_NEOGRID(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                          int PCOD_FABR, QDate PDATA_INI, QDate PDATA_FIM,
                                          const QList<int> &PCFOP_BONIF, int PEST_NFPD);
LinhasNeoGrid PRC_ERP_CONS_ESTOQUE_NEOGRID(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                           int PCOD_FABRIC, QDate PDT_BASE);
LinhasNeoGrid PRC_ERP_CONS_PRODUTOS_NEOGRID(db::Database &db, int PCOD_EMP, int PCOD_FABRIC);
LinhasNeoGrid PRC_ERP_CONS_CLIENTES_NEOGRID(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                            int PCOD_FABR, QDate PDATA_INI, QDate PDATA_FIM,
                                            const QString &PCOD_PES_CLI);
LinhasNeoGrid PRC_ERP_CONS_VENDEDOR_NEOGRID(db::Database &db, int PCOD_EMP);

struct PedidoArquivoNeoGrid {
    TipoArquivoNeoGrid tipo = TipoArquivoNeoGrid::Vendas;
    int empresa = 0;
    int filial = 0;
    int fabricante = 0;
    QDate inicio; // the period; the base date for "Estoque"
    QDate fim;
    QDateTime agora; // the workstation's clock: generation time, today's date, the name's stamp
};

// The manufacturers offered (current company, HAB_PARA_INTG_NEOGRID 'S'), by description:
// code and "code-description".
QList<QPair<int, QString>> FabricantesNeoGrid(db::Database &db, int empresa);

// The run's checks on the database: the manufacturer's CNPJ. Throws Error with the message.
void ConfereArquivoNeoGrid(db::Database &db, const PedidoArquivoNeoGrid &pedido);

// The name the save dialog proposes, without extension.
QString NomeArquivoNeoGrid(db::Database &db, const PedidoArquivoNeoGrid &pedido);

// The file of the kind from a selection's rows: the header and the records (no rows: an empty
// file); a refused value or overflow throws Error naming the row. Reads the branch's and the
// manufacturer's CNPJs and, for sales, the company's basis, NF_CFOP and the last due dates.
records::DelimitedFile ArquivoNeoGrid(db::Database &db, const PedidoArquivoNeoGrid &pedido,
                                      const LinhasNeoGrid &linhas,
                                      jobs::JobControl *controle = nullptr);

// The file's lines (no rows: none, not even the header); checks cancels between rows.
records::DelimitedFile RegistrosArquivoNeoGrid(db::Database &db, const PedidoArquivoNeoGrid &pedido,
                                          jobs::JobControl *controle = nullptr);

// The file written at `caminho` through jobs::runJob.
jobs::JobOutcome GeraArquivoNeoGrid(db::Database &db, const PedidoArquivoNeoGrid &pedido,
                                    const QString &caminho);

} // namespace tarvo::integrations
