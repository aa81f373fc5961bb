/*
 * Records one complete unloading for the demo company through the receiving routines themselves.
 * The supplier and the product are found by name, the supplier's code goes into a new lot with a
 * single invoice, the lot's code into a hand-added item, and the item's number into its weighing.
 * An inventory is then opened, which takes nothing from the lot. A refusal stops the sequence with
 * an Error, so later steps do not run on a missing code.
 */
#include "shell/demo_descarga_data.h"

#include "shell/demo_data.h"

#include "barcode/lote_recebimento.h"
#include "barcode/recebimento/conferencia_descarga.h"
#include "barcode/recebimento/inventario_codebar.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheDescargaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // MIN over no matching row still yields one row holding NULL, which toInt turns into 0; that 0
    // is what the check below takes as missing.
    const int fornecedor = db.scalar(u"SELECT MIN(COD_FORN) FROM TFORNECEDOR WHERE COD_EMP = ?"
                                     " AND FANTASIA = 'ALIMENTOS HORIZONTE'"_s,
                                     {who.company})
                               .toInt();
    const int produto = db.scalar(u"SELECT MIN(COD_PROD) FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                  " AND DESCRICAO = 'ARROZ TIPO 1 DEMO 5KG'"_s,
                                  {who.company})
                            .toInt();
    if (fornecedor == 0 || produto == 0)
        throw Error(u"Cadastro de demonstração ausente para a descarga ZodeZev."_s);

    barcode::GravacaoLote lote;
    lote.empresa = who.company;
    lote.filial = 1;
    lote.fornecedor = fornecedor;
    lote.composicao = {{0, fornecedor, DemoNotaDescargaCodeBar, u"1"_s, u"LH-0102"_s, u"N"_s}};
    lote.usuarioNome = who.name;
    const barcode::ResultadoLote l = barcode::GravaLoteRecebimento(db, lote);
    if (!l.ok())
        throw Error(l.recusa + l.falha);
    const QString unid =
        db.scalar(u"SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s, {who.company, produto})
            .toString()
            .trimmed();
    // The unit comes from the product's own row, trimmed of padding, so the item is counted in the
    // unit the product is registered with.
    const int item = barcode::AdicionaItemConferencia(db, who.company, 1, l.codLote, produto, unid, who.name);
    barcode::PesagemConferencia p;
    p.empresa = who.company;
    p.filial = 1;
    p.lote = l.codLote;
    p.item = item;
    // 40 units with a weight of 204 make 5.1 per unit, slightly above the 5 in the product's name.
    p.qtd = DemoQtdDescargaCodeBar;
    p.peso = DemoPesoDescargaCodeBar;
    const barcode::ResultadoPesagem r = barcode::GravaPesoConferencia(db, p, who.name);
    if (!r.ok())
        throw Error(r.recusa + r.falha);

    const barcode::ResultadoInventario inv = barcode::GravaInventarioCodeBar(
        db, {who.company, 1, 0, u"INVENTÁRIO DEMONSTRAÇÃO"_s, {}, who.name, u"A"_s, who.user, who.name});
    if (!inv.recusa.isEmpty())
        throw Error(inv.recusa);
}

} // namespace tarvo::shell
