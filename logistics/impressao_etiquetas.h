#pragma once

// The label print service: every label of the program prints through the layout register
// (VD_LAYOUT_ETIQUETAS). A print selects the layout row, reads its stored design (which replaces
// the report's own), feeds it the type's data and hands the laid-out labels to the screen or to
// the user's label printer (TUSUARIOS.CFG_PATHPRINTER_ETIQUETA), without a dialog.
//
// Registered here: the SQL function FN_ERP_SEPARADOR(text, separator, part) on both engines.

#include "logistics/designs_etiqueta.h"

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

void registerImpressaoEtiquetasFunctions();

// One row of the weight label's fields (designs_etiqueta.h) for live item PITEM of company
// PCOD_EMP's order PCOD_PED; PESO is PPESO at 3 decimals (empty without one). No row for a
// missing order, a cancelled order or a cancelled item.
db::RowSet PRC_ERP_CONS_ETIQUETA_PESOITEM(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM,
                                          std::optional<double> PPESO);
// The production-record label of product COD_PROD of the current company, with the company's
// address, the record's DT_HR_APONT and its DOCUMENTO (the record code COD_APONT when it has
// none, or when the company has no such record).
db::RowSet PRC_ERP_PCP_PESQ_INFO_LAYOUT(db::Database &db, int COD_APONT, int COD_PROD);

// The `parte`-th piece (from 1) of `texto` split at `separador`; empty past the last piece.
QString FN_ERP_SEPARADOR(const QString &texto, const QString &separador, int parte);

// Labels to the printer named (empty: the default printer); the same shape as the sales labels'
// output, so either passes for the other.
using SaidaImpressoraEtiqueta =
    std::function<void(const report::Document &etiquetas, const QString &impressora)>;
// Labels to the screen, under the report's title.
using SaidaTelaEtiqueta =
    std::function<void(const report::Document &etiquetas, const QString &titulo)>;

struct DestinosEtiqueta {
    SaidaTelaEtiqueta tela;
    SaidaImpressoraEtiqueta impressora;
};

// A layout row with its stored design.
struct LayoutEtiquetaCarregado {
    int codLayout = 0;
    QString nome; // NOME_LAYOUT, the loaded design's name
    int tipo = 0;
    report::ReportTemplate design;
};

// The current company's first layout (by COD_LAYOUT) of the type; of the branch unless
// `filial` is null.
std::optional<int> LayoutEtiquetaDoTipo(db::Database &db, const QVariant &filial, int tipo);

// Loads the company's layout `codLayout` (`empresa` 0: the current company) for a report of
// type `tipoRelatorio`. Throws Error when the row is missing, has no design yet, or its design
// cannot be read for that type.
LayoutEtiquetaCarregado CarregaLayoutEtiqueta(db::Database &db, int codLayout, int tipoRelatorio,
                                              int empresa = 0);

// The type's labels laid out by the design over the data rows, with the computed fields the
// type adds (the shelf label's LINHA_PROMOCAO, the volume label's DATA_HORA_IMPRESSAO) and, for
// custom labels, four to a sheet. `copias` labels per row. Throws Error naming a field the
// design reads and the rows do not have.
report::Document MontaEtiquetasLayout(const report::ReportTemplate &design, int tipo,
                                      const db::RowSet &dados, int copias = 1);

// The current user's label printer (CFG_PATHPRINTER_ETIQUETA, trimmed; empty when none).
QString ImpressoraEtiquetaUsuario(db::Database &db);

// The weight label of an order item with the branch's layout of the type. `destino` "T": the
// screen (the screen report), "I": the user's label printer (the printer report); anything else
// prints nothing. A print failure shows "Erro ao imprimir etiqueta.Verifique impressora
// configurada. Msg.Original : …"; selecting the layout, reading the data or loading the
// design throw Error to the caller.
void ImprimeEtiquetaPesoItem(db::Database &db, int filial, int pedido, int tipoEtiqueta,
                             const QString &destino, double peso, int item,
                             const DestinosEtiqueta &destinos);

// The production-record label of a product on screen, with the branch's layout `codLayout`
// (whatever its type). Errors before the print throw Error.
void ImprimeEtiquetaApontamento(db::Database &db, int filial, int codApont, int codLayout,
                                int codProd, const DestinosEtiqueta &destinos);

// Which products custom labels print for: codes bound as values, never SQL text.
struct FiltroEtiquetaProduto {
    enum class Por { Produto, Classe, Local, Fabricante };
    enum class Ordem { Codigo, Descricao, Classe, Local, Fabricante };
    Por por = Por::Produto;
    QList<int> codigos; // empty: every product of the company
    Ordem ordem = Ordem::Codigo;
    // Only active products (INC_ICM 'S') of the classes that print labels (IMP_ETIQ 'S').
    bool somenteEtiquetaveis = false;
};

// The current company's products the filter picks, with every product column and the texts
// TEXTO_AUX1_01..04 and TEXTO_AUX2_01..04. Every order ends by code.
db::RowSet ProdutosEtiquetaPersonalizada(db::Database &db, const FiltroEtiquetaProduto &filtro);

// Custom labels on screen with the branch's first type-2 layout, `copias` per product. Without
// one shows "Não existe um layout criado com modelo Tipo Etiqueta 2. …" and prints nothing.
void ImprimeEtiquetaPersonalizada(db::Database &db, const FiltroEtiquetaProduto &filtro,
                                  int filial, const DestinosEtiqueta &destinos, int copias = 1);

// Sample data for a layout's preview. `mensagem`/`tipoMensagem` set when there is nothing to
// show (rows empty then).
struct AmostraEtiqueta {
    db::RowSet dados;
    QString mensagem;
    QString tipoMensagem;
};
AmostraEtiqueta AmostraPreviewEtiqueta(db::Database &db, int tipo);

} // namespace tarvo::logistics
