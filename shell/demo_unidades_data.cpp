/*
 * Builds one storage unit for the demo company by running the receiving routines in the order they
 * depend on each other: branch 2's parameters, a lot for the demo invoice, a weighed item, a unit
 * label and the put-away. Each step feeds the next. The lot code goes to the conference item, the
 * item number to the weighing, and the label code read back from the table to both the unit label
 * and the addressing. Refusals come back as text in the results and are turned into Error here,
 * which stops the sequence.
 */
#include "shell/demo_unidades_data.h"

#include "shell/demo_data.h"

#include "barcode/lote_recebimento.h"
#include "barcode/recebimento/conferencia_descarga.h"
#include "barcode/recebimento/etiquetas_ua.h"
#include "barcode/recebimento/unidades_wms.h"
#include "catalogue/parametros_codebar.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheUnidadesDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    catalogue::GravacaoParametrosCodeBar g;
    g.empresa = who.company;
    g.filial = 2;
    // The defaults go in first and the two inserts after them, so the inserted values win for
    // those keys.
    g.valores = catalogue::PadroesParametrosCodeBar();
    g.valores.insert(u"MODELO_ETIQUETA"_s, u"01"_s);
    g.valores.insert(u"GERA_UA"_s, u"S"_s);
    g.usuario = who.user;
    g.apelidoUsuario = who.nickname;
    const catalogue::RecusaParametrosCodeBar pr = catalogue::GravaParametrosCodeBar(db, g);
    if (!pr.mensagem.isEmpty())
        throw Error(pr.mensagem);

    // MIN without GROUP BY gives one row even when nothing matches. Its NULL becomes 0 through
    // toInt, which is the value tested below for a missing supplier or product.
    const int fornecedor = db.scalar(u"SELECT MIN(COD_FORN) FROM TFORNECEDOR WHERE COD_EMP = ?"
                                     " AND FANTASIA = 'ALIMENTOS HORIZONTE'"_s,
                                     {who.company})
                               .toInt();
    const int produto = db.scalar(u"SELECT MIN(COD_PROD) FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                  " AND DESCRICAO = 'ARROZ TIPO 1 DEMO 5KG'"_s,
                                  {who.company})
                            .toInt();
    if (fornecedor == 0 || produto == 0)
        throw Error(u"Cadastro de demonstração ausente para as unidades de armazenamento."_s);
    barcode::GravacaoLote lote;
    lote.empresa = who.company;
    lote.filial = 2;
    lote.fornecedor = fornecedor;
    lote.composicao = {{0, fornecedor, DemoNotaUnidadesCodeBar, u"1"_s, u"LH-0110"_s, u"N"_s}};
    lote.usuarioNome = who.name;
    const barcode::ResultadoLote l = barcode::GravaLoteRecebimento(db, lote);
    if (!l.ok())
        throw Error(l.recusa + l.falha);
    const QString unid =
        db.scalar(u"SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s, {who.company, produto})
            .toString()
            .trimmed();
    const int item = barcode::AdicionaItemConferencia(db, who.company, 2, l.codLote, produto, unid, who.name);
    barcode::PesagemConferencia p;
    p.empresa = who.company;
    p.filial = 2;
    p.lote = l.codLote;
    p.item = item;
    // 20 units at 102 make 5.1 each. The unit label further down takes 10 and 51, half of the unit
    // at the same 5.1, so changing one pair means changing the other.
    p.qtd = 20;
    p.peso = 102;
    const barcode::ResultadoPesagem r = barcode::GravaPesoConferencia(db, p, who.name);
    if (!r.ok())
        throw Error(r.recusa + r.falha);

    // The label code is looked up by lot, since the weighing result is used here only for its
    // outcome. No matching label gives NULL, hence the empty string tested next.
    const QString unidade = db.scalar(u"SELECT MIN(COD_ETIQUETA) FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ?"
                                      " AND COD_DIV = 2 AND COD_LOTE = ? AND TIPO_ETIQUETA = 'UA'"_s,
                                      {who.company, l.codLote})
                                .toString();
    if (unidade.isEmpty())
        throw Error(u"A conferência de demonstração não gerou a unidade de armazenamento."_s);
    // Both dates hang on the server's day: on 10 March the label is made on 9 March and expires on
    // 6 September.
    const QDate hoje = db::DataServidor(db).date();
    barcode::EtiquetaDigitada e;
    e.qtd = 10;
    e.peso = 51;
    e.fabricacao = hoje.addDays(-1);
    e.validade = hoje.addDays(180);
    e.loteForn = u"LH-0110"_s;
    const barcode::ResultadoEtiqueta uf =
        barcode::GravaEtiquetaUF(db, {.empresa = who.company, .unidade = unidade, .dados = e, .apelido = who.nickname});
    if (!uf.recusa.isEmpty())
        throw Error(uf.recusa);
    const barcode::ResultadoEnderecamento end = barcode::EnderecaUAs(
        db, who.company, {{unidade, QString(), QString::fromUtf16(DemoEnderecoUnidadeCodeBar)}}, who.name);
    if (!end.erro.isEmpty())
        throw Error(end.erro);
}

} // namespace tarvo::shell
