#include "stock/classification.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "stock/average_cost_period.h"
#include "stock/stock_rules.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::stock {

namespace {

// A failure already carrying its step's text: passed on unchanged.
class FalhaEtapa : public Error {
public:
    using Error::Error;
};

const QString kMsgOriginal = QStringLiteral(" Msg.Original: ");

QString umProdutoPorVez()
{
    return QStringLiteral("Só é possível negativar um produto por vez para que a "
                          "Classificação/Manipulação seja considerada no Bloco K - SPED Fiscal");
}

QString produtosIguais()
{
    return QStringLiteral("Os produtos a negativar e a positivar não podem ser iguais para que a "
                          "Classificação/Manipulação seja considerada no Bloco K - SPED Fiscal");
}

QString filialAntesProdutos()
{
    return QStringLiteral("Informe a filial antes de informar os produtos!");
}

QString jaProcessado()
{
    return QStringLiteral("Controle de classificação já processado, impossível processar "
                          "novamente!");
}

QString naoEncontrado()
{
    return QStringLiteral("Controle de classificação não encontrado na empresa atual!");
}

double round3(double value)
{
    const double r = ArredondaValor(value, 3);
    return r == 0 ? 0.0 : r; // no "-0,000"
}

QVariant dataHora(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

QVariant texto(const QString &value)
{
    return value.isNull() ? QVariant() : QVariant(value);
}

// The stock kind of the control: stored with it at creation, the parameter while it is new.
int tipoMovDoControle(db::Database &db, const ControleClassificacao &c)
{
    return c.codControle == 0 ? TipoMovClassManip(db) : c.tipoMov;
}

// The stored status, or empty when the company has no such control.
QString statusGravado(db::Database &db, int company, int codControle)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(STATUS_MOV, 'N') FROM "
                                         "CE_CONTROLE_CLASSIFICACAO WHERE COD_EMP = ? AND "
                                         "COD_CONTROLE = ?"),
                          {company, codControle});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QList<ItemClassificacao> carregaItens(db::Database &db, const QString &tabela, bool positivo,
                                      int company, int codControle)
{
    // The table is one of two fixed names.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT I.ITEM, I.COD_PROD, I.COD_DIV, I.QTD, I.UNID, I.VR_UNIT, ") +
            (positivo ? QStringLiteral("I.FATOR") : QStringLiteral("NULL")) +
            QStringLiteral(", P.DESCRICAO FROM ") + tabela +
            QStringLiteral(" I LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD "
                           "= I.COD_PROD WHERE I.COD_EMP = ? AND I.COD_CONTROLE = ? ORDER BY "
                           "I.ITEM"),
        {company, codControle});
    QList<ItemClassificacao> itens;
    while (q.next()) {
        ItemClassificacao i;
        i.item = q.value(0).toInt();
        i.codProd = q.value(1).toInt();
        i.codDiv = q.value(2).toInt();
        i.qtd = q.value(3).toDouble();
        i.unid = q.value(4).toString().trimmed();
        i.vrUnit = q.value(5).toDouble();
        if (positivo && !q.value(6).isNull())
            i.fator = q.value(6).toDouble();
        i.descricao = q.value(7).toString();
        itens << i;
    }
    return itens;
}

QList<EtiquetaClassificacao> carregaEtiquetas(db::Database &db, bool positiva, int company,
                                              int codControle)
{
    const QString sql =
        positiva ? QStringLiteral("SELECT COD_DIV, COD_PROD, COD_LOTE, ITEM, UNID, QTD, PESO, "
                                  "TARA_EMBALAGEM_INT, TARA_EMBALAGEM, DT_FABRIC, DT_VALIDADE, "
                                  "MOV_EST_FISCFISIC, TIPO_ETIQUETA, LOTE_FORN_REF, "
                                  "COD_BARRAS_POS, COD_ETIQUETA_UA FROM "
                                  "CE_CONTROLE_CLASS_ETIQUETA_POSITIVA WHERE COD_EMP = ? AND "
                                  "COD_CONTROLE = ? ORDER BY COD_LOTE, ITEM, COD_BARRAS_POS")
                 : QStringLiteral("SELECT COD_DIV, COD_PROD, COD_LOTE, ITEM, UNID, QTD, PESO, "
                                  "TARA_EMBALAGEM_INT, TARA_EMBALAGEM, DT_FABRIC, DT_VALIDADE, "
                                  "MOV_EST_FISCFISIC, TIPO_ETIQUETA, LOTE_FORN_REF, "
                                  "COD_BARRAS_NEG, NULL FROM "
                                  "CE_CONTROLE_CLASS_ETIQUETA_NEGATIVA WHERE COD_EMP = ? AND "
                                  "COD_CONTROLE = ? ORDER BY COD_LOTE, ITEM, COD_BARRAS_NEG");
    QSqlQuery q = db.exec(sql, {company, codControle});
    QList<EtiquetaClassificacao> etiquetas;
    while (q.next()) {
        EtiquetaClassificacao e;
        e.codDiv = q.value(0).toInt();
        e.codProd = q.value(1).toInt();
        e.codLote = q.value(2).toString().trimmed();
        e.item = q.value(3).toInt();
        e.unid = q.value(4).toString().trimmed();
        e.qtd = q.value(5).toDouble();
        e.peso = q.value(6).toDouble();
        e.taraEmbalagemInt = q.value(7).toDouble();
        e.taraEmbalagem = q.value(8).toDouble();
        e.dtFabric = db::toDateTime(q.value(9));
        e.dtValidade = db::toDateTime(q.value(10));
        e.movEstFiscFisic = q.value(11).toInt();
        e.tipoEtiqueta = q.value(12).toString().trimmed();
        e.loteFornRef = q.value(13).toString().trimmed();
        e.codBarras = q.value(14).toString().trimmed();
        e.codEtiquetaUa = q.value(15).toString().trimmed();
        etiquetas << e;
    }
    return etiquetas;
}

// Runs a step, turning a database failure into the step's text.
template <typename F> void etapa(const QString &mensagem, F &&passo)
{
    try {
        passo();
    } catch (const FalhaEtapa &) {
        throw;
    } catch (const ClassificacaoRecusada &) {
        throw;
    } catch (const Error &e) {
        throw FalhaEtapa(mensagem + kMsgOriginal + e.message());
    }
}

// Rewrites the items and both label lists of the stored control.
void gravaItensEEtiquetas(db::Database &db, const ControleClassificacao &c)
{
    const QVariantList chave{c.codEmp, c.codControle};
    const auto gravaItens = [&](const QString &tabela, const QList<ItemClassificacao> &itens,
                                bool positivo) {
        db.exec(QStringLiteral("DELETE FROM ") + tabela +
                    QStringLiteral(" WHERE COD_EMP = ? AND COD_CONTROLE = ?"),
                chave);
        for (const ItemClassificacao &i : itens) {
            QVariantList valores{c.codEmp, c.codControle, i.item,        i.codProd,
                                 i.codDiv, i.qtd,         texto(i.unid), i.vrUnit};
            if (positivo)
                valores << (i.fator ? QVariant(*i.fator) : QVariant());
            db.exec(QStringLiteral("INSERT INTO ") + tabela +
                        (positivo ? QStringLiteral(" (COD_EMP, COD_CONTROLE, ITEM, COD_PROD, "
                                                   "COD_DIV, QTD, UNID, VR_UNIT, FATOR) VALUES "
                                                   "(?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                  : QStringLiteral(" (COD_EMP, COD_CONTROLE, ITEM, COD_PROD, "
                                                   "COD_DIV, QTD, UNID, VR_UNIT) VALUES (?, ?, "
                                                   "?, ?, ?, ?, ?, ?)")),
                    valores);
        }
    };
    const auto gravaEtiquetas = [&](const QList<EtiquetaClassificacao> &etiquetas, bool positiva) {
        const QString tabela = positiva ? QStringLiteral("CE_CONTROLE_CLASS_ETIQUETA_POSITIVA")
                                        : QStringLiteral("CE_CONTROLE_CLASS_ETIQUETA_NEGATIVA");
        db.exec(QStringLiteral("DELETE FROM ") + tabela +
                    QStringLiteral(" WHERE COD_EMP = ? AND COD_CONTROLE = ?"),
                chave);
        for (const EtiquetaClassificacao &e : etiquetas) {
            QVariantList valores{c.codEmp,
                                 c.codControle,
                                 e.codDiv,
                                 e.codProd,
                                 texto(e.codLote),
                                 e.item,
                                 texto(e.unid),
                                 e.qtd,
                                 e.peso,
                                 e.taraEmbalagemInt,
                                 e.taraEmbalagem,
                                 dataHora(e.dtFabric),
                                 dataHora(e.dtValidade),
                                 e.movEstFiscFisic,
                                 texto(e.tipoEtiqueta),
                                 texto(e.loteFornRef),
                                 texto(e.codBarras)};
            if (positiva)
                valores << texto(e.codEtiquetaUa);
            db.exec(QStringLiteral("INSERT INTO ") + tabela +
                        QStringLiteral(" (COD_EMP, COD_CONTROLE, COD_DIV, COD_PROD, COD_LOTE, "
                                       "ITEM, UNID, QTD, PESO, TARA_EMBALAGEM_INT, "
                                       "TARA_EMBALAGEM, DT_FABRIC, DT_VALIDADE, "
                                       "MOV_EST_FISCFISIC, TIPO_ETIQUETA, LOTE_FORN_REF, ") +
                        (positiva ? QStringLiteral("COD_BARRAS_POS, COD_ETIQUETA_UA) VALUES (?, "
                                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                   "?, ?, ?)")
                                  : QStringLiteral("COD_BARRAS_NEG) VALUES (?, ?, ?, ?, ?, ?, "
                                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
                    valores);
        }
    };
    etapa(QStringLiteral("Erro ao salvar produtos a serem negativados!"),
          [&] { gravaItens(QStringLiteral("CE_CONTROLE_CLASS_NEGATIVA"), c.negativos, false); });
    etapa(QStringLiteral("Erro ao salvar produtos a serem positivados!"),
          [&] { gravaItens(QStringLiteral("CE_CONTROLE_CLASS_POSITIVA"), c.positivos, true); });
    etapa(QStringLiteral("Erro ao salvar etiquetas a serem negativadas!"),
          [&] { gravaEtiquetas(c.etiquetasNegativas, false); });
    etapa(QStringLiteral("Erro ao salvar etiquetas a serem positivadas!"),
          [&] { gravaEtiquetas(c.etiquetasPositivas, true); });
}

// Writes the control's row inside the caller's transaction: a new one (number 0) gets its
// company, number, stock kind, creator and creation time; a stored one is rewritten only while
// it is not processed, else `processado` is thrown.
void gravaCabecalho(db::Database &db, int company, ControleClassificacao &c,
                    const QString &nickname, const QDateTime &agora, const QString &processado)
{
    etapa(QStringLiteral("Erro ao salvar nº de controle de classificação de produtos!"), [&] {
        if (c.codControle == 0) {
            c.codEmp = company;
            c.codControle = app::ProximoCodigo(db, QStringLiteral("COD_CONTROLE"),
                                               QStringLiteral("CE_CONTROLE_CLASSIFICACAO"));
            c.tipoMov = TipoMovClassManip(db);
            c.usuarioCad = nickname;
            c.dataCad = agora;
            c.statusMov = QStringLiteral("N");
            if (c.blocoK.trimmed().isEmpty())
                c.blocoK = QStringLiteral("N");
            db.exec(QStringLiteral("INSERT INTO CE_CONTROLE_CLASSIFICACAO (COD_EMP, "
                                   "COD_CONTROLE, COD_DIV, STATUS_MOV, TIPO_MOV, BLOCO_K, "
                                   "USUARIO_CAD, DATA_CAD) VALUES (?, ?, ?, 'N', ?, ?, ?, ?)"),
                    {c.codEmp, c.codControle, c.codDiv, c.tipoMov, c.blocoK, c.usuarioCad,
                     dataHora(c.dataCad)});
            return;
        }
        c.codEmp = company;
        c.usuarioAlt = nickname;
        c.dataAlt = agora;
        QSqlQuery q = db.exec(
            QStringLiteral("UPDATE CE_CONTROLE_CLASSIFICACAO SET COD_DIV = ?, USUARIO_ALT = ?, "
                           "DATA_ALT = ? WHERE COD_EMP = ? AND COD_CONTROLE = ? AND "
                           "COALESCE(STATUS_MOV, 'N') <> 'P'"),
            {c.codDiv, c.usuarioAlt, dataHora(c.dataAlt), c.codEmp, c.codControle});
        if (q.numRowsAffected() == 0) {
            if (statusGravado(db, company, c.codControle).isEmpty())
                throw ClassificacaoRecusada(naoEncontrado(), FocoClassificacao::Nenhum);
            throw ClassificacaoRecusada(processado, FocoClassificacao::Nenhum);
        }
    });
}

void refusaSaldo(double saldo, bool processando)
{
    if (saldo < 0)
        throw ClassificacaoRecusada(
            QStringLiteral("Saldo a movimentar está negativo, impossível continuar!"),
            processando ? FocoClassificacao::GradeNegativa : FocoClassificacao::GradePositiva,
            QStringLiteral("E"));
    if (processando && saldo > 0)
        throw ClassificacaoRecusada(
            QStringLiteral("Saldo a movimentar está positivo, impossível continuar!"),
            FocoClassificacao::GradePositiva, QStringLiteral("E"));
}

} // namespace

// --- Settings.

QString ConsideraClassManipBlocoK(db::Database &db, int company)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT CONSIDERA_CLASS_MANIP_BLOCO_K FROM "
                                                "NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"),
                                 {company});
    return v.toString().trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S")
                                                                  : QStringLiteral("N");
}

int TipoMovClassManip(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT TIPOMOV_CLASSMANIP FROM CE_PARAMETRO")).toInt();
}

// --- Products and stock.

std::optional<ProdutoClassificacao> ConsultaProdutoClassificacao(db::Database &db, int company,
                                                                 int product)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, DESCRICAO, UNID, VR_COMPRA, "
                                         "PROD_MESTRE FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                                         "COD_PROD = ?"),
                          {company, product});
    if (!q.next())
        return std::nullopt;
    ProdutoClassificacao p;
    p.codigo = q.value(0).toInt();
    p.descricao = q.value(1).toString();
    p.unid = q.value(2).toString().trimmed();
    p.vrCompra = q.value(3).toDouble();
    p.prodMestre = q.value(4).toInt();
    return p;
}

void ValidaProdutoMestre(db::Database &db, int company, int product)
{
    const int mestre = db.scalar(QStringLiteral("SELECT PROD_MESTRE FROM CE_PRODUTOS WHERE "
                                                "COD_EMP = ? AND COD_PROD = ?"),
                                 {company, product})
                           .toInt();
    if (mestre >= 1)
        throw ClassificacaoRecusada(QStringLiteral("Não é possível classificar este produto, o "
                                                   "mesmo possui produto mestre vinculado!"),
                                    FocoClassificacao::Nenhum);
}

double EstoqueFilial(db::Database &db, int company, int branch, int product, int tipoMov)
{
    const QString sql =
        tipoMov == 1
            ? QStringLiteral("SELECT ESTOQUE FROM CE_ESTOQUE_FILIAL_FISCAL WHERE COD_EMP = ? AND "
                             "COD_FIL = ? AND COD_PROD = ?")
            : QStringLiteral("SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND "
                             "COD_FIL = ? AND COD_PROD = ?");
    return db.scalar(sql, {company, branch, product}).toDouble();
}

std::optional<double> RetornaFatorConversao(db::Database &db, int company, int negativeProduct,
                                            const QString &unit)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT FATOR FROM CE_PRODUTOS_COD_BARRAS WHERE "
                               "COD_EMP = ? AND COD_PROD = ? AND COD_BARRAS = ? AND "
                               "UNID = ?"),
                {company, negativeProduct, QString::number(negativeProduct), unit.trimmed()});
    if (!q.next())
        return std::nullopt;
    return ArredondaValor(q.value(0).toDouble(), 10);
}

// --- Checks of the items.

void ValidaDuplicidade(const ControleClassificacao &c, int product, int branch, int item,
                       LadoClassificacao side)
{
    const FocoClassificacao foco = side == LadoClassificacao::Negativo
                                       ? FocoClassificacao::GradeNegativa
                                       : FocoClassificacao::GradePositiva;
    const auto mensagem = [&](const char *movimento) {
        return QStringLiteral("Produto ") + QString::number(product) +
               QStringLiteral(" em duplicidade! Já inserido na filial ") + QString::number(branch) +
               QStringLiteral(" para ") + QLatin1String(movimento) + QStringLiteral(" o estoque!");
    };
    for (const ItemClassificacao &i : c.negativos) {
        if (i.codProd != product || i.codDiv != branch)
            continue;
        if (side == LadoClassificacao::Positivo || i.item != item)
            throw ClassificacaoRecusada(mensagem("NEGATIVAR"), foco);
    }
    for (const ItemClassificacao &i : c.positivos) {
        if (i.codProd != product || i.codDiv != branch)
            continue;
        if (side == LadoClassificacao::Negativo || i.item != item)
            throw ClassificacaoRecusada(mensagem("POSITIVAR"), foco);
    }
}

void ValidaInicioAdicao(const ControleClassificacao &c, LadoClassificacao side)
{
    if (side == LadoClassificacao::Negativo) {
        if (!c.modoBlocoK())
            return;
        if (c.codDiv <= 0)
            throw ClassificacaoRecusada(filialAntesProdutos(), FocoClassificacao::Filial);
        if (!c.negativos.isEmpty())
            throw ClassificacaoRecusada(umProdutoPorVez(), FocoClassificacao::GradeNegativa);
        return;
    }
    if (c.modoBlocoK() && c.codDiv <= 0)
        throw ClassificacaoRecusada(filialAntesProdutos(), FocoClassificacao::Filial);
    if (c.negativos.isEmpty())
        throw ClassificacaoRecusada(QStringLiteral("Adicionar Produto(s) a Negativar antes de "
                                                   "adicionar o(s) Produto(s) a Positivar!"),
                                    FocoClassificacao::AdicionarNegativa);
}

ItemClassificacao AdicionaProduto(db::Database &db, int company, ControleClassificacao &c,
                                  LadoClassificacao side, int product, bool modoEtiqueta)
{
    ValidaInicioAdicao(c, side);
    const std::optional<ProdutoClassificacao> p =
        ConsultaProdutoClassificacao(db, company, product);
    if (!p)
        throw ClassificacaoRecusada(QStringLiteral("Produto não cadastrado!"),
                                    FocoClassificacao::Nenhum);
    ValidaProdutoMestre(db, company, product);

    const bool positivo = side == LadoClassificacao::Positivo;
    std::optional<double> fator;
    if (c.modoBlocoK()) {
        if (!positivo) {
            // Every positive product, not only the current row's: block K wants them all
            // different from the one taken out.
            for (const ItemClassificacao &i : c.positivos)
                if (i.codProd == product)
                    throw ClassificacaoRecusada(produtosIguais(), FocoClassificacao::Nenhum);
        } else {
            const ItemClassificacao &negativo = c.negativos.first();
            if (negativo.codProd == product)
                throw ClassificacaoRecusada(produtosIguais(), FocoClassificacao::Nenhum);
            if (p->unid.compare(negativo.unid.trimmed(), Qt::CaseInsensitive) != 0) {
                fator = RetornaFatorConversao(db, company, negativo.codProd, p->unid);
                if (!fator)
                    throw ClassificacaoRecusada(
                        QStringLiteral("A unidade do produto a negativar não pode ser convertida "
                                       "para a unidade do produto selecionado para ser "
                                       "positivado!"),
                        FocoClassificacao::Nenhum);
            }
            if (modoEtiqueta && !c.etiquetasNegativas.isEmpty() &&
                c.positivos.size() >= c.negativos.size())
                throw ClassificacaoRecusada(
                    QStringLiteral("Adicionar a quantidade de produtos a positivar igual a "
                                   "quantidade dos produtos a negativas!"),
                    FocoClassificacao::Nenhum);
        }
    }

    QList<ItemClassificacao> &lado = positivo ? c.positivos : c.negativos;
    ItemClassificacao novo;
    novo.item = lado.isEmpty() ? 1 : lado.last().item + 1;
    novo.codProd = p->codigo;
    novo.unid = p->unid;
    novo.vrUnit = p->vrCompra;
    novo.descricao = p->descricao;
    if (c.modoBlocoK())
        novo.codDiv = c.codDiv;
    if (positivo)
        novo.fator = fator.value_or(1.0);
    lado << novo;
    return novo;
}

// --- Balance.

double CalculaSaldo(const ControleClassificacao &c)
{
    double saldo = 0;
    for (const ItemClassificacao &i : c.negativos)
        saldo += i.qtd;
    for (const ItemClassificacao &i : c.positivos)
        saldo -= i.fator ? i.qtd * *i.fator : i.qtd;
    return round3(saldo);
}

QString TextoSaldo(double saldo)
{
    return QString::number(round3(saldo), 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

CorSaldo CorDoSaldo(double saldo)
{
    saldo = round3(saldo);
    if (saldo > 0)
        return CorSaldo::Verde;
    if (saldo < 0)
        return CorSaldo::Vermelho;
    return CorSaldo::Padrao;
}

// --- Checks of the control.

void ValidaDados(const ControleClassificacao &c, const QString &modo)
{
    const bool processar = modo.trimmed().toUpper() == QLatin1String("P");
    using F = FocoClassificacao;
    if (c.negativos.isEmpty())
        throw ClassificacaoRecusada(
            QStringLiteral("Informe pelo menos um produto para negativar o estoque!"),
            F::GradeNegativa);
    if (processar && c.positivos.isEmpty())
        throw ClassificacaoRecusada(
            QStringLiteral("Informe pelo menos um produto para positivar o estoque!"),
            F::GradePositiva);

    const auto verificaLado = [&](const QList<ItemClassificacao> &itens, F foco) {
        // An empty branch reads 0 here and is refused like it.
        for (const ItemClassificacao &i : itens)
            if (i.codDiv <= 0)
                throw ClassificacaoRecusada(
                    QStringLiteral("Informe a filial ou remova o produto ") + i.descricao +
                        QStringLiteral(" antes de continuar!"),
                    foco);
        if (!processar)
            return;
        for (const ItemClassificacao &i : itens)
            if (round3(i.qtd) <= 0)
                throw ClassificacaoRecusada(
                    QStringLiteral("Informe a quantidade a ser movimentada ou remova o produto ") +
                        i.descricao + QStringLiteral(" antes de continuar!"),
                    foco);
    };
    verificaLado(c.negativos, F::GradeNegativa);
    verificaLado(c.positivos, F::GradePositiva);

    if (!c.modoBlocoK()) {
        for (const ItemClassificacao &i : c.negativos)
            ValidaDuplicidade(c, i.codProd, i.codDiv, i.item, LadoClassificacao::Negativo);
        for (const ItemClassificacao &i : c.positivos)
            ValidaDuplicidade(c, i.codProd, i.codDiv, i.item, LadoClassificacao::Positivo);
        return;
    }
    if (c.codDiv <= 0)
        throw ClassificacaoRecusada(QStringLiteral("Informe a filial!"), F::Filial);
    for (const ItemClassificacao &i : c.negativos)
        if (i.codDiv != c.codDiv)
            throw ClassificacaoRecusada(QStringLiteral("A filial do produto a ser negativado deve "
                                                       "ser igual a filial mestre do movimento!"),
                                        F::GradeNegativa);
    for (const ItemClassificacao &i : c.positivos)
        if (i.codDiv != c.codDiv)
            throw ClassificacaoRecusada(QStringLiteral("A filial do produto a ser positivado deve "
                                                       "ser igual a filial mestre do movimento!"),
                                        F::GradePositiva);
    if (c.negativos.size() > 1)
        throw ClassificacaoRecusada(umProdutoPorVez(), F::GradeNegativa);
    for (const ItemClassificacao &i : c.positivos)
        if (i.codProd == c.negativos.first().codProd)
            throw ClassificacaoRecusada(produtosIguais(), F::GradePositiva);
}

void ValidaEstoque(db::Database &db, int company, const ControleClassificacao &c)
{
    const int tipoMov = tipoMovDoControle(db, c);
    for (const ItemClassificacao &i : c.negativos) {
        const double estoque = round3(EstoqueFilial(db, company, i.codDiv, i.codProd, tipoMov));
        if (estoque > 0 && estoque >= round3(i.qtd))
            continue;
        if (estoque > 0)
            throw ClassificacaoRecusada(QStringLiteral("Quantidade a ser movimentada do produto ") +
                                            i.descricao +
                                            QStringLiteral(" está maior que seu estoque, "
                                                           "impossível continuar!"),
                                        FocoClassificacao::GradeNegativa, QStringLiteral("E"));
        throw ClassificacaoRecusada(QStringLiteral("Produto ") + i.descricao +
                                        QStringLiteral(" não possui saldo em estoque, impossível "
                                                       "continuar!"),
                                    FocoClassificacao::GradeNegativa, QStringLiteral("E"));
    }
}

// --- Storage.

std::optional<ControleClassificacao> CarregaControle(db::Database &db, int company, int codControle)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COD_EMP, COD_CONTROLE, COD_DIV, STATUS_MOV, TIPO_MOV, BLOCO_K, "
                       "USUARIO_CAD, DATA_CAD, USUARIO_ALT, DATA_ALT, DATA_PROCESSAMENTO, "
                       "USUARIO_PROCESSAMENTO FROM CE_CONTROLE_CLASSIFICACAO WHERE COD_EMP = ? "
                       "AND COD_CONTROLE = ?"),
        {company, codControle});
    if (!q.next())
        return std::nullopt;
    ControleClassificacao c;
    c.codEmp = q.value(0).toInt();
    c.codControle = q.value(1).toInt();
    c.codDiv = q.value(2).toInt();
    c.statusMov = q.value(3).toString().trimmed();
    if (c.statusMov.isEmpty())
        c.statusMov = QStringLiteral("N");
    c.tipoMov = q.value(4).toInt();
    c.blocoK = q.value(5).toString().trimmed();
    if (c.blocoK.isEmpty())
        c.blocoK = QStringLiteral("N");
    c.usuarioCad = q.value(6).toString();
    c.dataCad = db::toDateTime(q.value(7));
    c.usuarioAlt = q.value(8).toString();
    c.dataAlt = db::toDateTime(q.value(9));
    c.dataProcessamento = db::toDate(q.value(10));
    c.usuarioProcessamento = q.value(11).toString();
    c.negativos =
        carregaItens(db, QStringLiteral("CE_CONTROLE_CLASS_NEGATIVA"), false, company, codControle);
    c.positivos =
        carregaItens(db, QStringLiteral("CE_CONTROLE_CLASS_POSITIVA"), true, company, codControle);
    c.etiquetasNegativas = carregaEtiquetas(db, false, company, codControle);
    c.etiquetasPositivas = carregaEtiquetas(db, true, company, codControle);
    return c;
}

int SalvaControle(db::Database &db, int company, ControleClassificacao &c, const QString &nickname)
{
    ValidaDados(c, QStringLiteral("S"));
    refusaSaldo(CalculaSaldo(c), false);
    if (c.processado())
        throw ClassificacaoRecusada(msg_classificacao::alterarProcessado(),
                                    FocoClassificacao::Nenhum);

    const ControleClassificacao antes = c;
    try {
        db::Transaction tx(db);
        const QDateTime agora = db.serverDateTime();
        gravaCabecalho(db, company, c, nickname, agora, msg_classificacao::alterarProcessado());
        gravaItensEEtiquetas(db, c);
        etapa(QStringLiteral("Erro ao salvar controle de classificação de produtos!"),
              [&] { tx.commit(); });
    } catch (const FalhaEtapa &) {
        c = antes;
        throw;
    } catch (const ClassificacaoRecusada &) {
        c = antes;
        throw;
    } catch (const Error &e) {
        c = antes;
        throw FalhaEtapa(QStringLiteral("Erro ao salvar controle de classificação de produtos!") +
                         kMsgOriginal + e.message());
    }
    return c.codControle;
}

void ExcluiControle(db::Database &db, int company, int codControle)
{
    db::Transaction tx(db);
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM CE_CONTROLE_CLASSIFICACAO WHERE COD_EMP = ? "
                                         "AND COD_CONTROLE = ? AND COALESCE(STATUS_MOV, 'N') <> "
                                         "'P'"),
                          {company, codControle});
    if (q.numRowsAffected() == 0) {
        if (statusGravado(db, company, codControle).isEmpty())
            throw ClassificacaoRecusada(naoEncontrado(), FocoClassificacao::Nenhum);
        throw ClassificacaoRecusada(msg_classificacao::excluirProcessado(),
                                    FocoClassificacao::Nenhum);
    }
    // Items and labels go with their control.
    for (const char *tabela :
         {"CE_CONTROLE_CLASS_NEGATIVA", "CE_CONTROLE_CLASS_POSITIVA",
          "CE_CONTROLE_CLASS_ETIQUETA_NEGATIVA", "CE_CONTROLE_CLASS_ETIQUETA_POSITIVA"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) +
                    QStringLiteral(" WHERE COD_EMP = ? AND COD_CONTROLE = ?"),
                {company, codControle});
    tx.commit();
}

int ProcessaControle(db::Database &db, int company, ControleClassificacao &c,
                     const QString &nickname, const TrocaEtiquetasClassificacao &trocaEtiquetas)
{
    if (c.processado())
        throw ClassificacaoRecusada(jaProcessado(), FocoClassificacao::Nenhum);
    ValidaDados(c, QStringLiteral("P"));
    ValidaEstoque(db, company, c);
    refusaSaldo(CalculaSaldo(c), true);

    const QDateTime agora = db.serverDateTime();
    const QDate hoje = agora.date();
    // Every branch whose stock moves, the control's first: none may be in a closed month.
    QList<int> filiais;
    if (c.codDiv > 0)
        filiais << c.codDiv;
    for (const QList<ItemClassificacao> *lado : {&c.negativos, &c.positivos})
        for (const ItemClassificacao &i : *lado)
            if (!filiais.contains(i.codDiv))
                filiais << i.codDiv;
    for (int filial : filiais)
        if (stock::PeriodoFechadoCustoMedio(db, company, filial, hoje.year(), hoje.month()))
            throw ClassificacaoRecusada(nickname +
                                            QStringLiteral(", período para processar com status "
                                                           "FECHADO!\rProcessamento não "
                                                           "permitido."),
                                        FocoClassificacao::Nenhum, QStringLiteral("E"));

    const ControleClassificacao antes = c;
    try {
        db::Transaction tx(db);
        gravaCabecalho(db, company, c, nickname, agora, jaProcessado());
        c.dataProcessamento = hoje;
        c.usuarioProcessamento = nickname;
        // Only where it is still not processed: a second processing, from this or any other
        // workstation, changes nothing and is refused.
        QSqlQuery marca = db.exec(
            QStringLiteral("UPDATE CE_CONTROLE_CLASSIFICACAO SET STATUS_MOV = 'P', "
                           "DATA_PROCESSAMENTO = ?, USUARIO_PROCESSAMENTO = ? WHERE COD_EMP = ? "
                           "AND COD_CONTROLE = ? AND COALESCE(STATUS_MOV, 'N') = 'N'"),
            {c.dataProcessamento, c.usuarioProcessamento, c.codEmp, c.codControle});
        if (marca.numRowsAffected() == 0)
            throw ClassificacaoRecusada(jaProcessado(), FocoClassificacao::Nenhum);

        const QString tipoBaixa = QString::number(c.tipoMov);
        const QString controle = QString::number(c.codControle);
        etapa(QStringLiteral("Erro ao negativar produtos!"), [&] {
            for (const ItemClassificacao &i : c.negativos)
                MovimentaEstoque(
                    db, c.codEmp, i.codDiv, i.codProd, i.unid, QStringLiteral("S"), i.qtd,
                    QStringLiteral("Saída pelo processo de classificação de "
                                   "produtos, nº de controle ") +
                        controle + QStringLiteral(", filial ") + QString::number(i.codDiv),
                    nickname, tipoBaixa, QStringLiteral("N"), QStringLiteral("S"));
        });
        // Each in its own unit: the factor enters the balance, never the quantity booked.
        etapa(QStringLiteral("Erro ao positivar produtos!"), [&] {
            for (const ItemClassificacao &i : c.positivos)
                MovimentaEstoque(
                    db, c.codEmp, i.codDiv, i.codProd, i.unid, QStringLiteral("E"), i.qtd,
                    QStringLiteral("Entrada pelo processo de classificação de "
                                   "produtos, nº de controle ") +
                        controle + QStringLiteral(", filial ") + QString::number(i.codDiv),
                    nickname, tipoBaixa, QStringLiteral("N"), QStringLiteral("S"));
        });
        if (!c.etiquetasNegativas.isEmpty() && c.modoBlocoK() && trocaEtiquetas) {
            try {
                trocaEtiquetas(db, c);
            } catch (const Error &e) {
                // The exchange's own step message.
                throw FalhaEtapa(e.message());
            }
        }
        gravaItensEEtiquetas(db, c);
        tx.commit();
    } catch (const FalhaEtapa &) {
        c = antes;
        throw;
    } catch (const ClassificacaoRecusada &) {
        c = antes;
        throw;
    } catch (const Error &e) {
        c = antes;
        throw FalhaEtapa(QStringLiteral("Erro ao atualizar estoque dos produtos!") + kMsgOriginal +
                         e.message());
    }
    c.statusMov = QStringLiteral("P");
    return c.codControle;
}

// --- The print.

db::RowSet PRC_ERP_CONS_CLASSIFPROD(db::Database &db, int PCOD_EMP, int PCOD_CONTROLE)
{
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT C.COD_CONTROLE, CASE WHEN COALESCE(C.STATUS_MOV, 'N') = 'P' THEN "
            "'PROCESSADO' ELSE 'NÃO PROCESSADO' END AS STATUS_MOV, C.DATA_CAD, C.USUARIO_CAD, "
            "COALESCE(C.DATA_ALT, C.DATA_PROCESSAMENTO) AS DATA_ALT, COALESCE(C.USUARIO_ALT, "
            "C.USUARIO_PROCESSAMENTO) AS USUARIO_ALT, I.COD_DIV, I.COD_PROD, P.DESCRICAO, I.QTD, "
            "I.UNID, "
            "I.QTD AS QTD_TOTAL, I.MOVIMENTO FROM CE_CONTROLE_CLASSIFICACAO C JOIN ("
            "SELECT COD_EMP, COD_CONTROLE, ITEM, COD_DIV, COD_PROD, QTD, UNID, 'NEGATIVA' AS "
            "MOVIMENTO FROM CE_CONTROLE_CLASS_NEGATIVA UNION ALL SELECT COD_EMP, COD_CONTROLE, "
            "ITEM, COD_DIV, COD_PROD, QTD, UNID, 'POSITIVA' AS MOVIMENTO FROM "
            "CE_CONTROLE_CLASS_POSITIVA) I ON I.COD_EMP = C.COD_EMP AND I.COD_CONTROLE = "
            "C.COD_CONTROLE LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = "
            "I.COD_PROD WHERE C.COD_EMP = ? AND C.COD_CONTROLE = ? ORDER BY I.MOVIMENTO, "
            "I.ITEM"),
        {PCOD_EMP, PCOD_CONTROLE});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::stock
