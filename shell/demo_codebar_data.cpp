/*
 * Looks up a supplier and a product by name, saves a receiving lot for them, adds the lot's
 * finished item and then saves a default label layout. The lot's save returns the code that the
 * item row is keyed by, so the lot must come first. The item is inserted with plain SQL and takes
 * its unit from the product's row; its weight is the quantity times 5.1, so 20 units weigh 102.
 * The layout does not depend on the lot.
 */
#include "shell/demo_codebar_data.h"

#include "shell/demo_data.h"

#include "barcode/lote_recebimento.h"
#include "barcode/recebimento/layout_etiquetas_codebar.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheCodeBarDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // MIN yields NULL when no supplier matches, and toInt turns that into 0, which the check after
    // both lookups rejects.
    const int fornecedor = db.scalar(u"SELECT MIN(COD_FORN) FROM TFORNECEDOR WHERE COD_EMP = ?"
                                     " AND FANTASIA = 'ALIMENTOS HORIZONTE'"_s,
                                     {who.company})
                               .toInt();
    const int produto = db.scalar(u"SELECT MIN(COD_PROD) FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                  " AND DESCRICAO = 'ARROZ TIPO 1 DEMO 5KG'"_s,
                                  {who.company})
                            .toInt();
    if (fornecedor == 0 || produto == 0)
        throw Error(u"Cadastro de demonstração ausente para o recebimento ZodeZev."_s);

    barcode::GravacaoLote lote;
    lote.empresa = who.company;
    lote.filial = 1;
    lote.fornecedor = fornecedor;
    lote.composicao = {{0, fornecedor, DemoNotaLoteCodeBar, u"1"_s, u"LH-0101"_s, u"N"_s}};
    lote.usuarioNome = who.name;
    const barcode::ResultadoLote r = barcode::GravaLoteRecebimento(db, lote);
    // Both texts are joined so that whichever one the save filled reaches the message.
    if (!r.ok())
        throw Error(r.recusa + r.falha);
    // What the unloading conference leaves: the item counted and finished, ready for labels.
    db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, PED_COMPRA, COD_FORN,"
            " NF, SERIE, COD_PROD, UNID, QTD_ACUM, PESO_ACUM, FINALIZA, SITUACAO, CANCELADO,"
            " USUARIO_CAD, DT_HR_CAD) SELECT ?, 1, ?, 1, 0, ?, ?, '1', COD_PROD, UNID, ?, ?, 'S', 'F', 'N', ?,"
            " ? FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
            {who.company, r.codLote, fornecedor, DemoNotaLoteCodeBar, DemoQtdLoteCodeBar,
             DemoQtdLoteCodeBar * 5.1, who.name, db.serverDateTime(), who.company, produto});

    barcode::LayoutEtiquetaCodeBar layout;
    layout.empresa = who.company;
    layout.nome = u"ETIQUETA UF PADRAO"_s;
    layout.padrao = true;
    // The design is built for the standard model and turned into text for that same model, because
    // the layout record carries it as text.
    layout.design = barcode::TextoDesignLayoutCodeBar(
        barcode::DesignInicialLayoutCodeBar(0, barcode::ModeloLayoutCodeBar::Padrao),
        barcode::ModeloLayoutCodeBar::Padrao);
    layout.usuario = who.user;
    layout.usuarioNome = who.name;
    const barcode::ResultadoLayoutCodeBar l = barcode::GravaLayoutEtiquetaCodeBar(db, layout);
    if (!l.recusa.isEmpty())
        throw Error(l.recusa);
}

} // namespace tarvo::shell
