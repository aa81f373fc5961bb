#include "invoicing/nota_digitada.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/nota_digitada_gravacao.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_por_numero.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// The routine's own item in menu 1 of "Nota Fiscal".
constexpr int ItemDigitacaoNf = 2;

const QString chaveNotaDigitada = u" WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"_s;

// The invoice's own row by its key, as CondicaoNotaPorChave writes it; its dependents keep the
// plain key.
QString chaveDaTabela(const db::Database &db, const QString &tabela)
{
    return tabela == u"NF_LANC"_s ? u" WHERE "_s + CondicaoNotaPorChave(db) : chaveNotaDigitada;
}

std::vector<RegistroNf> registrosDaNota(db::Database &db, const QString &tabela, const QString &ordem,
                                  const QVariantList &chave)
{
    QSqlQuery q = db.exec(
        u"SELECT * FROM "_s + tabela + chaveDaTabela(db, tabela) + u" ORDER BY "_s + ordem, chave);
    std::vector<RegistroNf> out;
    while (q.next()) {
        RegistroNf r(tabela);
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            r.set(rec.fieldName(i), q.value(i));
        out.push_back(std::move(r));
    }
    return out;
}

// Per-item children, grouped by ITEM.
std::map<int, std::vector<RegistroNf>> agrupaPorItem(std::vector<RegistroNf> linhas)
{
    std::map<int, std::vector<RegistroNf>> out;
    for (RegistroNf &r : linhas)
        out[r.value(u"ITEM"_s).toInt()].push_back(std::move(r));
    return out;
}

void carregaItensNotaDigitada(db::Database &db, NotaDigitada &nota, const QVariantList &chave)
{
    auto lotes = agrupaPorItem(registrosDaNota(db, u"NF_LANC_ITEM_LOTE_MED"_s, u"ITEM, SEQ"_s, chave));
    auto leis = agrupaPorItem(registrosDaNota(db, u"NF_LANC_ITEM_LEIS"_s, u"ITEM"_s, chave));
    auto partilhas = agrupaPorItem(registrosDaNota(db, u"NF_LANC_ITEM_ICMS_UF_DEST"_s, u"ITEM"_s, chave));
    for (RegistroNf &campos : registrosDaNota(db, u"NF_LANC_ITEM"_s, u"ITEM"_s, chave)) {
        ItemRascunhoNf item;
        item.item = campos.value(u"ITEM"_s).toInt();
        item.campos = std::move(campos);
        item.lotes = std::move(lotes[item.item]);
        if (!leis[item.item].empty())
            item.lei = leis[item.item].front();
        if (!partilhas[item.item].empty())
            item.partilhaUfDest = partilhas[item.item].front();
        nota.itens.push_back(std::move(item));
    }
}

// Every dependent of a keyed invoice; the header goes first, so that a failure in any of
// them shows the whole delete rolls back.
const char *const dependentesNotaDigitada[] = {
    "NF_LANC_ITEM_LOTE_MED", "NF_LANC_ITEM_ICMS_UF_DEST", "NF_LANC_ITEM_LEIS",
    "NF_LANC_ITEM_DI_ADI",   "NF_LANC_ITEM_DI",           "NF_LANC_ITEM_EXPORTACAO",
    "NF_LANC_ITEM_INF_COM",  "NF_LANC_ITEM",              "NF_PEDIDO",
    "NF_DEV_TOTAL_PEDNF",    "NF_FATURA",                 "NF_LANC_CUPOM_REF",
    "NF_LANC_DEVOL_REF",     "NF_LANC_EXPORTACAO",        "NF_LANC_ENDERECO",
};

} // namespace

QString SistemaNotaFiscal()
{
    return u"Nota Fiscal"_s;
}

QString RotinaDigitacaoNf()
{
    return u"Digitação de NF"_s;
}

QString TipoParticipanteGravado(const QVariant &cpg)
{
    return !cpg.isNull() && cpg.toInt() == CpgFornecedor ? u"F"_s : u"C"_s;
}

QString SituacaoNotaDigitada(bool digitada, const QString &flag)
{
    if (digitada)
        return u"DIGITADO"_s;
    const QString f = flag.trimmed();
    if (f.isEmpty())
        return {};
    return f == u"C"_s ? u"CANCELADA"_s : u"EMITIDA"_s;
}

CfgFormularioNf CarregaCfgNFFilial(db::Database &db, int empresa, int filial)
{
    QSqlQuery q = db.exec(u"SELECT TOTAL_IT, IMP_NF_VARIOS_FORM, ESPECIE FROM NF_CFG_P"
                          " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    CfgFormularioNf cfg;
    if (q.next()) {
        cfg.totalItens = q.value(0).toInt();
        cfg.impVariosFormularios = q.value(1).toString().trimmed();
        cfg.especie = q.value(2).toString().trimmed();
    }
    return cfg;
}

bool TemPermissaoItemMenu(db::Database &db, int empresa, int usuario, int item, int menu,
                          const QString &sistema)
{
    return db
        .scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"
                " AND SISTEMA = ? AND MENU = ? AND ITEM = ?"_s,
                {empresa, usuario, sistema, menu, item})
        .toInt() > 0;
}

bool NFeImpedeAlteracao(const RegistroNf &c)
{
    return !c.value(u"NFE_PROTOCOLO_NFE"_s).toString().trimmed().isEmpty() ||
           c.value(u"FLAG"_s).toString().trimmed() == u"C"_s ||
           c.value(u"NFE_SITUACAO"_s).toString().trimmed() == u"8"_s;
}

NotaDigitada NovaNotaDigitada(db::Database &db, int empresa, int filial, const QDate &hoje)
{
    NotaDigitada nota;
    nota.codEmp = empresa;
    nota.codDiv = filial;
    const CfgFormularioNf cfg = CarregaCfgNFFilial(db, empresa, filial);
    nota.cabecalho.set(u"COD_EMP"_s, empresa)
        .set(u"COD_DIV"_s, filial)
        .set(u"COD_LANC"_s, 0)
        .set(u"NF"_s, 0)
        .set(u"VR_II"_s, 0)
        .set(u"FLAG"_s, u"A"_s)
        .set(u"RECEBER"_s, u"N"_s)
        .set(u"DATA"_s, hoje.isValid() ? hoje : db::DataHoraFiscal(db, empresa, filial).date())
        .set(u"ESPECIE_NF"_s, cfg.especie)
        .set(u"TIPO_CALC_FRETE"_s, 0);
    nota.EmInclusao = true;
    nota.LinhasLivres = cfg.totalItens;
    nota.ImpVariosFormularios = cfg.impVariosFormularios;
    return nota;
}

std::optional<NotaDigitada> AbreLancamento(db::Database &db, int empresa, int filial,
                                           int codLanc)
{
    const QVariantList chave{empresa, filial, codLanc};
    std::vector<RegistroNf> cab = registrosDaNota(db, u"NF_LANC"_s, u"COD_LANC"_s, chave);
    if (cab.empty())
        return std::nullopt;
    NotaDigitada nota;
    nota.codEmp = empresa;
    nota.codDiv = filial;
    nota.codLanc = codLanc;
    nota.cabecalho = std::move(cab.front());
    carregaItensNotaDigitada(db, nota, chave);
    nota.pedidos = registrosDaNota(db, u"NF_PEDIDO"_s, u"COD_PED"_s, chave);
    nota.parcelas = registrosDaNota(db, u"NF_FATURA"_s, u"PARCELA"_s, chave);
    nota.cuponsRef = registrosDaNota(db, u"NF_LANC_CUPOM_REF"_s, u"COD_ECF, NUM_CUPOM"_s, chave);
    nota.devolucoesRef = registrosDaNota(db, u"NF_LANC_DEVOL_REF"_s, u"COD_DIV_REF, COD_LANC_REF"_s,
                                   chave);
    nota.devolucoesTotais = registrosDaNota(db, u"NF_DEV_TOTAL_PEDNF"_s, u"COD_PED"_s, chave);
    std::vector<RegistroNf> exp = registrosDaNota(db, u"NF_LANC_EXPORTACAO"_s, u"COD_LANC"_s, chave);
    if (!exp.empty())
        nota.exportacao = std::move(exp.front());
    nota.declaracoesImportacao =
        agrupaPorItem(registrosDaNota(db, u"NF_LANC_ITEM_DI"_s, u"ITEM, NUM_DI"_s, chave));
    nota.adicoes = agrupaPorItem(registrosDaNota(db, u"NF_LANC_ITEM_DI_ADI"_s,
                                     u"ITEM, NUM_DI, NUM_ADICAO, NUM_ADICAO_SEQ"_s, chave));
    nota.exportacaoItens =
        agrupaPorItem(registrosDaNota(db, u"NF_LANC_ITEM_EXPORTACAO"_s, u"ITEM, SEQ"_s, chave));
    QSqlQuery seg = db.exec(u"SELECT * FROM NF_SEGREGACAO WHERE COD_EMP = ? AND COD_DIV_NF = ?"
                            " AND COD_LANC = ? ORDER BY COD_DIV_PED, COD_PED"_s,
                            chave);
    while (seg.next()) {
        RegistroNf r(u"NF_SEGREGACAO"_s);
        const QSqlRecord rec = seg.record();
        for (int i = 0; i < rec.count(); ++i)
            r.set(rec.fieldName(i), seg.value(i));
        nota.segregacoes.push_back(std::move(r));
    }
    nota.TipoParticipante = TipoParticipanteGravado(nota.cabecalho.value(u"CPG"_s));
    return nota;
}

std::optional<RecusaNf> IniciaAlteracao(db::Database &db, NotaDigitada &nota, int usuario)
{
    if (nota.codLanc <= 0)
        return RecusaNf{u"Nenhuma nota foi selecionada para alteração!"_s, QLatin1Char('I')};
    const CfgFormularioNf cfg = CarregaCfgNFFilial(db, nota.codEmp, nota.codDiv);
    nota.ImpVariosFormularios = cfg.impVariosFormularios;
    if (nota.nf() > 0) {
        if (!TemPermissaoItemMenu(db, nota.codEmp, usuario, ItemAlteraNotaEmitida,
                                  MenuDigitacaoNf, SistemaNotaFiscal()))
            return RecusaNf{u"Nota emitida, não pode ser alterada"_s, QLatin1Char('E')};
        // Item 11 alters the printed form's data; an NF-e the authority holds stays as it is.
        if (NFeImpedeAlteracao(nota.cabecalho))
            return RecusaNf{u"NF-e autorizada, denegada ou cancelada, alteração não permitida!"_s,
                            QLatin1Char('E')};
    }
    const int presentes =
        db.scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM"_s + chaveNotaDigitada,
                  {nota.codEmp, nota.codDiv, nota.codLanc})
            .toInt();
    nota.LinhasLivres = cfg.totalItens - presentes;
    nota.EmAlteracao = true;
    nota.EmInclusao = false;
    return std::nullopt;
}

void ExigeDireitoGravacao(db::Database &db, const NotaDigitada &nota, int usuario)
{
    const bool nova = nota.codLanc <= 0;
    app::exigeDireito(db, nota.codEmp, usuario, SistemaNotaFiscal(), MenuDigitacaoNf,
                      ItemDigitacaoNf, nova ? app::Direito::Incluir : app::Direito::Alterar);
    if (nova)
        return;
    // Read again: the NF-e may have been numbered or authorised since the window opened it.
    QSqlQuery q = db.exec(u"SELECT NF, FLAG, NFE_SITUACAO, NFE_PROTOCOLO_NFE FROM NF_LANC"_s +
                              chaveDaTabela(db, u"NF_LANC"_s),
                          {nota.codEmp, nota.codDiv, nota.codLanc});
    if (!q.next())
        throw Error(u"Lançamento não encontrado"_s);
    if (q.value(0).toInt() <= 0)
        return;
    if (!TemPermissaoItemMenu(db, nota.codEmp, usuario, ItemAlteraNotaEmitida, MenuDigitacaoNf,
                              SistemaNotaFiscal()))
        throw Error(u"Nota emitida, não pode ser alterada"_s);
    RegistroNf atual(u"NF_LANC"_s);
    atual.set(u"FLAG"_s, q.value(1)).set(u"NFE_SITUACAO"_s, q.value(2));
    atual.set(u"NFE_PROTOCOLO_NFE"_s, q.value(3));
    if (NFeImpedeAlteracao(atual))
        throw Error(u"NF-e autorizada, denegada ou cancelada, alteração não permitida!"_s);
}

namespace {
GravacaoNotaDigitada &gravacaoInstalada()
{
    static GravacaoNotaDigitada g;
    return g;
}
} // namespace

void DefineGravacaoNotaDigitada(GravacaoNotaDigitada gravacao)
{
    gravacaoInstalada() = std::move(gravacao);
}

int GravaNotaDigitada(db::Database &db, NotaDigitada &nota, int usuario)
{
    // A line left open and empty would be stored as an item without a product, and the
    // invoice's NF-e could not be made.
    RetiraLinhasVaziasNota(nota);
    if (!gravacaoInstalada())
        nota.ContasContabeisItens = ContasContabeisNotaDigitada(db, nota);
    // A step that tells its own failure and goes on (the address row) is told once the save's
    // transaction has ended, with no row of the invoice or its orders locked.
    MensagensAdiadas adiadas;
    db::Transaction tx(db);
    ExigeDireitoGravacao(db, nota, usuario);
    const int codLanc = gravacaoInstalada() ? gravacaoInstalada()(db, nota, usuario)
                                            : GravacaoCompletaNotaDigitada(db, nota, usuario);
    tx.commit();
    nota.codLanc = codLanc;
    nota.EmInclusao = false;
    nota.EmAlteracao = false;
    nota.LinhasLivres = 0;
    nota.ForaEstado = u"N"_s;
    EsqueceVinculosPedidos(nota);
    return codLanc;
}

namespace {
void removeDependentes(db::Database &db, const QVariantList &chave)
{
    for (const char *tabela : dependentesNotaDigitada)
        db.write(u"DELETE FROM "_s + QLatin1StringView(tabela) + chaveNotaDigitada, chave);
    db.write(u"DELETE FROM NF_SEGREGACAO WHERE COD_EMP = ? AND COD_DIV_NF = ? AND COD_LANC = ?"_s,
             chave);
}
} // namespace

void EsqueceVinculosPedidos(NotaDigitada &nota)
{
    nota.TipoIntegracaoPedido.clear();
    nota.QtdPedidosVinculados = 0;
    nota.PedidosVinculados.clear();
}

void RemoveLinhasNotaDigitada(db::Database &db, int empresa, int filial, int codLanc)
{
    const QVariantList chave{empresa, filial, codLanc};
    db.write(u"DELETE FROM NF_LANC"_s + chaveDaTabela(db, u"NF_LANC"_s), chave);
    removeDependentes(db, chave);
}

std::optional<RecusaNf> ExcluiLancamento(db::Database &db, int empresa, int filial, int codLanc,
                                         const std::function<void()> &aposCabecalho)
{
    const QVariantList chave{empresa, filial, codLanc};
    db::Transaction tx(db);
    // The NF-e numbering sets NF under the same row: once it has, the invoice is issued.
    QSqlQuery q = db::lockRows(db, u"SELECT NF FROM NF_LANC"_s + chaveDaTabela(db, u"NF_LANC"_s),
                                 chave);
    if (!q.next())
        return RecusaNf{u"Lançamento não encontrado"_s, QLatin1Char('I')};
    if (q.value(0).toInt() > 0)
        return RecusaNf{u"NF não pode ser excluida, NF já impressa !"_s, QLatin1Char('I')};
    db.write(u"DELETE FROM NF_LANC"_s + chaveDaTabela(db, u"NF_LANC"_s), chave);
    if (aposCabecalho)
        aposCabecalho();
    removeDependentes(db, chave);
    tx.commit();
    return std::nullopt;
}

int CodLancDaNota(db::Database &db, int empresa, int filial, int nf, const QString &serie)
{
    return db
        .scalar(u"SELECT COD_LANC FROM NF_LANC WHERE "_s + CondicaoNotaPorNumero(db, nf, true) +
                    u" ORDER BY COD_LANC LIMIT 1"_s,
                {empresa, filial, nf, serie.trimmed()})
        .toInt();
}

std::vector<LancamentoNaoImpresso> LancamentosNaoImpressos(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(
        u"SELECT L.COD_LANC, L.COD_DIV, L.COD_CLI, C.RAZAO_SOCIAL, C.NOME_FANTASIA, CI.DESCRICAO,"
        " C.UF, L.VR_NF FROM NF_LANC L"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = L.COD_EMP AND C.COD_CLI = L.COD_CLI"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " WHERE L.COD_EMP = ? AND L.NF = 0 AND COALESCE(L.CPG, 0) <> 99"
        " UNION ALL"
        " SELECT L.COD_LANC, L.COD_DIV, L.COD_CLI, F.RAZAO_SOCIAL, F.FANTASIA, CI.DESCRICAO,"
        " F.UF, L.VR_NF FROM NF_LANC L"
        " LEFT JOIN TFORNECEDOR F ON F.COD_EMP = L.COD_EMP AND F.COD_FORN = L.COD_CLI"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = F.COD_EMP AND CI.COD_CID = F.CIDADE"
        " WHERE L.COD_EMP = ? AND L.NF = 0 AND L.CPG = 99"
        " ORDER BY 1, 2"_s,
        {empresa, empresa});
    std::vector<LancamentoNaoImpresso> out;
    while (q.next()) {
        LancamentoNaoImpresso l;
        l.codLanc = q.value(0).toInt();
        l.codDiv = q.value(1).toInt();
        l.codigo = q.value(2).toInt();
        l.razaoSocial = q.value(3).toString().trimmed();
        l.nomeFantasia = q.value(4).toString().trimmed();
        l.cidade = q.value(5).toString().trimmed();
        l.uf = q.value(6).toString().trimmed();
        l.vrNf = q.value(7).toDouble();
        out.push_back(l);
    }
    return out;
}

QStringList PedidosDaNota(db::Database &db, int empresa, int filial, int codLanc)
{
    // In the order the rows come: the key's order.
    QSqlQuery q = db.exec(u"SELECT COD_PED FROM NF_PEDIDO"_s + chaveNotaDigitada + u" ORDER BY COD_PED"_s,
                          {empresa, filial, codLanc});
    QStringList out;
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

db::RowSet SP_ERP_CONSNFE_POR_NF(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC,
                                 int PNF)
{
    QSqlQuery q = db.exec(u"SELECT COD_EMP, COD_DIV, COD_LANC, NF, SERIE, NFE_SITUACAO, NFE_STATUS,"
                          " NFE_CHAVEACESSO, NFE_ID_LOTE, NFE_TIPO_ENTSAI, NFE_FINALIDADE_EMISSAO,"
                          " NFE_STATUS_RET, NFE_MOTIVO_RET, NFE_PROTOCOLO_NFE, NFE_STATUS_RET_CANC,"
                          " NFE_MOTIVO_RET_CANC FROM NF_LANC"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND NF = ?"_s,
                          {PCOD_EMP, PCOD_DIV, PCOD_LANC, PNF});
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_ERP_CONS_CCE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC)
{
    // The invoice's letters, the latest first.
    QSqlQuery q =
        db.exec(u"SELECT CCE_NRO_CORRECAO, DATA, CCE_CSTAT, CCE_MSG_RESULTADO, CCE_TEXTO_CORRECAO,"
                " CCE_DATA_CORRECAO, CCE_NRO_PROTOCOLO, CCE_DH_PROTOCOLO, NOME_USER_CADASTRO"
                " FROM NFE_CARTA_CORRECAO WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
                " ORDER BY CCE_NRO_CORRECAO DESC"_s,
                {PCOD_EMP, PCOD_DIV, PCOD_LANC});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::invoicing
