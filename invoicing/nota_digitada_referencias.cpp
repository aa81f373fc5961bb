#include "invoicing/nota_digitada_referencias.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/like_pattern.h"
#include "invoicing/nota_por_numero.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

bool jaReferenciada(const NotaDigitada &nota, const QString &chave)
{
    return std::any_of(nota.devolucoesRef.begin(), nota.devolucoesRef.end(),
                       [&chave](const RegistroNf &r) {
                           return aparado(r.value(u"NFE_CHAVEACESSO_REF"_s)) == chave;
                       });
}

bool documentoJaVinculado(const NotaDigitada &nota, const QString &tipo, int filial, int lanc)
{
    return std::any_of(nota.devolucoesRef.begin(), nota.devolucoesRef.end(),
                       [&](const RegistroNf &r) {
                           return aparado(r.value(u"TIPO_REF"_s)) == tipo &&
                                  r.value(u"COD_DIV_REF"_s).toInt() == filial &&
                                  r.value(u"COD_LANC_REF"_s).toInt() == lanc;
                       });
}

const QString kJaVinculado = u"Documento já vinculado. Operação cancelada!"_s;
const QString kSemChave = u" ATENÇÃO! NF selecionada não possui chave fiscal eletrônica, não é"
                          " possível realizar o vínculo com a NF de devolução!"_s;

RegistroNf referencia(const QString &tipo, int filial, int lanc, int nf, const QString &chave)
{
    return RegistroNf(u"NF_LANC_DEVOL_REF"_s)
        .set(u"TIPO_REF"_s, tipo)
        .set(u"COD_DIV_REF"_s, filial)
        .set(u"COD_LANC_REF"_s, lanc)
        .set(u"NF_REF"_s, nf)
        .set(u"NFE_CHAVEACESSO_REF"_s, chave);
}

// An empty value goes to the writer as null, a text trimmed.
QVariant parametro(const RegistroNf &r, const QString &coluna)
{
    const QVariant v = r.value(coluna);
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    return v;
}

double precoMaximo(const RegistroNf &linha)
{
    const double unitario = linha.value(u"VR_UNIT"_s).toDouble();
    return linha.value(u"PERC_PMC"_s).toDouble() / 100 * unitario + unitario;
}

} // namespace

std::vector<MovimentoEntrada> PesquisaMovimentoEntrada(db::Database &db, int empresa,
                                                       const QString &texto)
{
    QString sql = u"SELECT M.LANC, M.DATA, M.CFOP, M.DOC, M.COD_DIV, M.CHAVE_FISCAL_ELETRONICA,"
                  " F.RAZAO_SOCIAL, M.VR_PRODUTOS FROM CE_MOVIM M LEFT JOIN TFORNECEDOR F ON"
                  " F.COD_EMP = M.COD_EMP AND F.COD_FORN = M.COD_FORN WHERE M.COD_EMP = ?"_s;
    QVariantList params{empresa};
    const QString t = texto.trimmed();
    if (!t.isEmpty()) {
        sql += u" AND (CAST(M.DOC AS VARCHAR(20))"_s + db::likeOperator() +
               u" OR UPPER(F.RAZAO_SOCIAL)"_s + db::likeOperator() + u")"_s;
        params << db::likeContains(t) << db::likeContains(t.toUpper());
    }
    sql += u" ORDER BY M.DATA DESC, M.LANC DESC LIMIT 500"_s;
    QSqlQuery q = db.exec(sql, params);
    std::vector<MovimentoEntrada> out;
    while (q.next())
        out.push_back({q.value(0).toInt(), db::toDate(q.value(1)), aparado(q.value(2)),
                       aparado(q.value(3)), q.value(4).toInt(), aparado(q.value(5)),
                       aparado(q.value(6)), q.value(7).toDouble()});
    return out;
}

std::optional<QString> VinculaChaveDigitada(NotaDigitada &nota, const QString &chave,
                                            const QString &usuario)
{
    const QString c = chave.trimmed();
    if (c.size() != 44)
        return usuario + u", a quantidade de caracteres é inválida para a Chave de Acesso!"_s +
               u" Por favor, digite um valor válido."_s;
    if (jaReferenciada(nota, c))
        return usuario +
               u", Não é possível referenciar uma mesma Chave de Acesso no mesmo lançamento!"_s;
    nota.devolucoesRef.push_back(referencia(u"0"_s, 0, 0, 0, c));
    return std::nullopt;
}

std::optional<QString> VinculaMovimentoEntrada(NotaDigitada &nota, const MovimentoEntrada &m,
                                               const QString &usuario)
{
    const QString chave = m.chave.trimmed();
    if (chave.isEmpty())
        return usuario + kSemChave;
    if (documentoJaVinculado(nota, u"1"_s, m.codDiv, m.lanc) || jaReferenciada(nota, chave))
        return kJaVinculado;
    nota.devolucoesRef.push_back(referencia(u"1"_s, m.codDiv, m.lanc, m.doc.toInt(), chave));
    return std::nullopt;
}

namespace {

// The company's invoice the invoice search found: by its key (through the key's own index, the
// company left to no index), or with kind "NF" by branch, number and series.
QSqlQuery notaPesquisada(db::Database &db, const NotaDigitada &nota, const QString &tipoPesquisa,
                         const QString &chave, int filial, const QString &serie, int numero)
{
    return tipoPesquisa == u"NF"_s
               ? db.exec(u"SELECT COD_DIV, COD_LANC, NF, NFE_CHAVEACESSO FROM NF_LANC WHERE "_s +
                             CondicaoNotaPorNumero(db, numero, true),
                         {nota.codEmp, filial, numero, serie.trimmed()})
               : db.exec(u"SELECT COD_DIV, COD_LANC, NF, NFE_CHAVEACESSO FROM NF_LANC WHERE "_s +
                             db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                             u" = ? AND NFE_CHAVEACESSO = ?"_s,
                         {nota.codEmp, chave.trimmed()});
}

DevolucaoSimples devolucaoSimples(NotaDigitada &nota, const QString &nf, const QString &chave,
                                  std::optional<QString> mensagem = std::nullopt)
{
    nota.cabecalho.set(u"NFE_CHAVEACESSO_NFDEVOL"_s, chave.isEmpty() ? QVariant() : chave);
    return {nf, std::move(mensagem)};
}

} // namespace

DevolucaoSimples VinculaDevolucaoSimplesMovimento(NotaDigitada &nota,
                                                  const std::optional<MovimentoEntrada> &m,
                                                  const QString &usuario)
{
    if (!m)
        return devolucaoSimples(nota, {}, {});
    if (m->chave.trimmed().isEmpty())
        return devolucaoSimples(nota, {}, {}, usuario + kSemChave);
    return devolucaoSimples(nota, m->doc.trimmed(), m->chave.trimmed());
}

DevolucaoSimples VinculaDevolucaoSimplesNota(db::Database &db, NotaDigitada &nota,
                                             const QString &tipoPesquisa, const QString &chave,
                                             int filial, const QString &serie, int numero)
{
    QSqlQuery q = notaPesquisada(db, nota, tipoPesquisa, chave, filial, serie, numero);
    if (!q.next())
        return devolucaoSimples(nota, {}, {}, u"Lançamento não encontrado"_s);
    return devolucaoSimples(nota, q.value(2).toString().trimmed(), aparado(q.value(3)));
}

std::optional<QString> VinculaNotaReferenciada(db::Database &db, NotaDigitada &nota,
                                               const QString &tipoPesquisa, const QString &chave,
                                               int filial, const QString &serie, int numero)
{
    QSqlQuery q = notaPesquisada(db, nota, tipoPesquisa, chave, filial, serie, numero);
    if (!q.next())
        return u"Lançamento não encontrado"_s;
    const int div = q.value(0).toInt();
    const int lanc = q.value(1).toInt();
    const QString achada = aparado(q.value(3));
    if (documentoJaVinculado(nota, u"0"_s, div, lanc) || jaReferenciada(nota, achada))
        return kJaVinculado;
    nota.devolucoesRef.push_back(referencia(u"0"_s, div, lanc, q.value(2).toInt(), achada));
    return std::nullopt;
}

RegistroNf NovoCupomReferenciado(const QDate &hoje)
{
    return RegistroNf(u"NF_LANC_CUPOM_REF"_s)
        .set(u"DATA"_s, QDateTime(hoje, QTime(0, 0)))
        .set(u"MODELO"_s, u"2D"_s);
}

std::optional<QString> NovoLoteMedicamento(NotaDigitada &nota, int item, RegistroNf &lote)
{
    const auto it = std::find_if(nota.itens.begin(), nota.itens.end(),
                                 [item](const ItemRascunhoNf &ir) { return ir.item == item; });
    if (it == nota.itens.end())
        throw Error(u"Item %1 não encontrado."_s.arg(item));
    const RegistroNf &linha = it->campos;
    if (!(linha.value(u"PERC_PMC"_s).toDouble() > 0))
        return u"Permitido adicionar lote apenas se o produto possuir\npercentual de preço"
               " máximo ao consumidor(PMC)!"_s;
    if (!(linha.value(u"VR_UNIT"_s).toDouble() > 0))
        return u"Só é possível adicionar um lote, caso exista Valor Unitário\npara o produto!"_s;
    lote = RegistroNf(u"NF_LANC_ITEM_LOTE_MED"_s)
               .set(u"SEQ"_s, int(it->lotes.size()) + 1)
               .set(u"COD_PROD"_s, aparado(linha.value(u"PRODUTO"_s)).toInt())
               .set(u"VR_PMC"_s, ArredondaValor(precoMaximo(linha), 2));
    return std::nullopt;
}

std::optional<QString> ValidaLoteMedicamento(const RegistroNf &lote, const QDateTime &agora)
{
    if (aparado(lote.value(u"LOTE"_s)).isEmpty())
        return u"Informe o código do lote!"_s;
    if (!(lote.value(u"QTD"_s).toDouble() > 0))
        return u"Informe a quantidade do lote!"_s;
    const QDateTime fabricacao = lote.value(u"DT_FABRIC"_s).toDateTime();
    if (!fabricacao.isValid())
        return u"Informe a Data de Fabricação!"_s;
    if (fabricacao > agora)
        return u"Data de Fabricação maior que a data atual!"_s;
    const QDateTime validade = lote.value(u"DT_VALIDADE"_s).toDateTime();
    if (!validade.isValid())
        return u"Informe a Data de Validade!"_s;
    if (validade < fabricacao)
        return u"Data de Fabricação deve ser anterior à Data de Validade!"_s;
    return std::nullopt;
}

std::optional<QString> SalvaLoteMedicamento(NotaDigitada &nota, int item, int indice,
                                            RegistroNf lote, const QDateTime &agora)
{
    if (std::optional<QString> r = ValidaLoteMedicamento(lote, agora))
        return r;
    for (ItemRascunhoNf &ir : nota.itens) {
        if (ir.item != item)
            continue;
        lote.set(u"LOTE"_s, aparado(lote.value(u"LOTE"_s)));
        if (indice >= 0 && indice < int(ir.lotes.size()))
            ir.lotes[std::size_t(indice)] = std::move(lote);
        else
            ir.lotes.push_back(std::move(lote));
    }
    return std::nullopt;
}

void CarregaLotesMedicamentoPedido(db::Database &db, int empresa, int pedido, int itemPedido,
                                   ItemRascunhoNf &linha)
{
    QSqlQuery q = db.exec(u"SELECT SEQ, COD_PROD, LOTE, QTD, DT_FABRIC, DT_VALIDADE, VR_PMC FROM"
                          " PV_PED_ITEM_LOTE_MED WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"
                          " ORDER BY SEQ"_s,
                          {empresa, pedido, itemPedido});
    while (q.next())
        linha.lotes.push_back(RegistroNf(u"NF_LANC_ITEM_LOTE_MED"_s)
                                  .set(u"SEQ"_s, q.value(0).toInt())
                                  .set(u"COD_PROD"_s, q.value(1))
                                  .set(u"LOTE"_s, aparado(q.value(2)))
                                  .set(u"QTD"_s, q.value(3))
                                  .set(u"DT_FABRIC"_s, q.value(4).toDateTime())
                                  .set(u"DT_VALIDADE"_s, q.value(5).toDateTime())
                                  .set(u"VR_PMC"_s, q.value(6)));
}

void AtualizaPMCLotesItem(ItemRascunhoNf &linha)
{
    if (linha.lotes.empty())
        return;
    const double p = ArredondaValor(precoMaximo(linha.campos), 2);
    if (ArredondaValor(linha.lotes.front().value(u"VR_PMC"_s).toDouble(), 2) == p)
        return;
    for (RegistroNf &lote : linha.lotes)
        lote.set(u"VR_PMC"_s, p);
}

void GravaDocumentosReferenciadosNF(db::Database &db, const NotaDigitada &nota, int codLanc)
{
    for (const RegistroNf &r : nota.devolucoesRef)
        PRC_ERP_INSERE_NF_LANC_DEVOL_REF(
            db, {.PCOD_EMP = nota.codEmp,
                 .PCOD_DIV = nota.codDiv,
                 .PCOD_LANC = codLanc,
                 .PTIPO_REF = aparado(r.value(u"TIPO_REF"_s)),
                 .PCOD_DIV_REF = r.value(u"COD_DIV_REF"_s).toInt(),
                 .PCOD_LANC_REF = r.value(u"COD_LANC_REF"_s).toInt(),
                 .PNF_REF = r.value(u"NF_REF"_s).toInt(),
                 .PNFE_CHAVEACESSO_REF = r.value(u"NFE_CHAVEACESSO_REF"_s).toString(),
                 .PGER_ASS_DEV = r.value(u"GER_ASS_DEV"_s).toString()});
}

void GravaLotesMedicamentoItemNF(db::Database &db, const NotaDigitada &nota,
                                 const ItemRascunhoNf &linha, int codLanc)
{
    int seq = 0;
    for (const RegistroNf &lote : linha.lotes) {
        ++seq;
        SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED(
            db, {.PCOD_EMP = nota.codEmp,
                 .PCOD_DIV = nota.codDiv,
                 .PCOD_LANC = codLanc,
                 .PITEM = linha.item,
                 .PSEQ = lote.has(u"SEQ"_s) ? lote.value(u"SEQ"_s).toInt() : seq,
                 .PCOD_PROD = InteiroOuNulo(parametro(lote, u"COD_PROD"_s), u"COD_PROD"_s),
                 .PLOTE = parametro(lote, u"LOTE"_s).toString(),
                 .PQTD = NumeroOuNulo(parametro(lote, u"QTD"_s), u"QTD"_s),
                 .PDT_FABRIC = db::toDateTime(parametro(lote, u"DT_FABRIC"_s)),
                 .PDT_VALIDADE = db::toDateTime(parametro(lote, u"DT_VALIDADE"_s)),
                 .PVR_PMC = NumeroOuNulo(parametro(lote, u"VR_PMC"_s), u"VR_PMC"_s)});
    }
}

} // namespace tarvo::invoicing
