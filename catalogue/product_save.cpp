/*
 * Saves a product being inserted or edited, with its fiscal lines, branch rows, auxiliary bar
 * codes, picture and nutrition table, in one database transaction. GravaProduto drives it: rows
 * still being typed are posted, ValidaProduto and verificacoesAntesDaGravacao check the data,
 * images of the datasets are taken, then gravaInclusao or gravaAlteracao writes, followed by
 * gravaImagemENutricao and the commit. Failures while writing travel as FalhaPasso or RecusaPasso,
 * and GravaProduto rolls back and restores the images before telling the user. The order matters:
 * images come before the first write, and the product's code must be settled before dependent rows
 * are stamped with it.
 */
#include "catalogue/product_save.h"

#include "catalogue/branch_price_lists.h"
#include "catalogue/product_barcodes.h"
#include "catalogue/product_fiscal_lines.h"
#include "catalogue/product_nutrition.h"
#include "catalogue/product_picture.h"
#include "catalogue/product_prices.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "stock/product_price_formation.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <memory>
#include <optional>
#include <vector>

namespace tarvo::catalogue {

namespace {

// Messages carry accented letters, so the bytes passed in must be UTF-8 whatever the platform's
// local encoding is.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

QString texto(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Returns a reference to the field, so the same helper serves for reading, for SetValue and for
// Clear.
db::Field &campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QLatin1String(nome));
}

// Trimming makes a field holding just blanks count as empty, which the mandatory field checks rely
// on.
QString textoDe(db::Dataset &d, const char *nome)
{
    return campo(d, nome).AsString().trimmed();
}

bool editando(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Insert || d.State() == db::DatasetState::Edit;
}

// Null and closed are treated alike: the branch, picture and nutrition datasets are optional, and
// in both cases there is nothing to walk or write.
bool aberto(const db::Dataset *d)
{
    return d && d->Active();
}

// One flag of the stock parameters, trimmed ("" when absent).
QString parametroEstoque(db::Database &db, const char *coluna)
{
    // MAX gives one row even when the table is empty, and then the flag reads as "". So the
    // comparison chosen by a caller sets the default: != "N" treats a missing flag as on, == "S"
    // treats it as off. The column name is spliced into the text because SQL cannot bind an
    // identifier.
    return db.scalar(QStringLiteral("SELECT MAX(%1) FROM CE_PARAMETRO").arg(QLatin1String(coluna)))
        .toString()
        .trimmed()
        .toUpper();
}

// A step's failure: its message, the error's text already appended. Empty: already told.
struct FalhaPasso {
    QString mensagem;
};

// A refusal inside the transaction: its message (when it has one) is shown and aoRecusar
// called once the transaction has rolled back. Without one the user was already told.
struct RecusaPasso {
    QString mensagem;
    CampoProduto campo = CampoProduto::Nenhum;
    int aba = 0;
    // Stays false in the RecusaPasso{} that passo throws for an AbortError, so GravaProduto then
    // rolls back without showing a message or calling aoRecusar.
    bool aRecusar = false;
};

// Runs one step of the save and sorts whatever it throws into the two types GravaProduto handles.
// The prefix in mensagem names the step, and the text of the exception is appended to it.
template <typename F> void passo(const QString &mensagem, F &&corpo)
{
    try {
        corpo();
    } catch (const RecusaPasso &) {
        // Refusals and failures already classified pass through untouched, so a step keeps the
        // more precise message raised inside it.
        throw;
    } catch (const FalhaPasso &) {
        throw;
    } catch (const db::AbortError &) {
        // This handler has to precede the std::exception one; otherwise a refusal the user has
        // already seen could be reported again as an error.
        throw RecusaPasso{}; // a check inside the step refused and told the user
    } catch (const std::exception &e) {
        throw FalhaPasso{mensagem + texto(e)};
    }
}

// Tells the user first and then hands the field, the tab and the highlight choice to aoRecusar. An
// empty message means the text was already shown and just the callback is wanted. The callback is
// optional.
void recusa(const ContextoGravacaoProduto &ctx, const QString &mensagem, CampoProduto campoRecusa,
            int aba, bool destaca, const QString &tipo = QStringLiteral("I"))
{
    if (!mensagem.isEmpty())
        MensagemSistema(mensagem, tipo);
    if (ctx.aoRecusar) {
        RecusaProduto r;
        r.campo = campoRecusa;
        r.aba = aba;
        r.destacaObrigatorios = destaca;
        ctx.aoRecusar(r);
    }
}

// Step A.2: what is being typed in the side datasets reaches their cache.
void postaPendentes(DadosProduto &dados)
{
    // Must run before the checks and before the images are taken, since both work on posted rows
    // of these datasets.
    db::Dataset &linhas = dados.linhasFiscais;
    if (linhas.Active() && editando(linhas)) {
        // A new line with neither CFOP nor UF is taken as one the user opened and left blank, so
        // it is dropped. With either of them filled it is posted, and a refusal by the dataset
        // reaches GravaProduto as an exception.
        if (linhas.State() == db::DatasetState::Insert && textoDe(linhas, "CFOP").isEmpty() &&
            textoDe(linhas, "UF").isEmpty())
            linhas.Cancel();
        else
            linhas.Post();
    }
    if (aberto(dados.filiais) && editando(*dados.filiais)) {
        db::Dataset &f = *dados.filiais;
        // Same idea for branches: a new row without a branch code is dropped instead of posted.
        if (f.State() == db::DatasetState::Insert && campo(f, "COD_FIL").IsNull())
            f.Cancel();
        else
            f.Post();
    }
}

// The product found with this bar code (main or box), other than `proprio`.
struct Duplicado {
    int codigo = 0;
    QString descricao;
};

// Looks the code up in both bar code columns, so a box code that equals another product's main
// code is found too. Returns nullopt when nobody else uses it. Database errors are left to the
// caller.
std::optional<Duplicado> procuraCodigoBarras(db::Database &db, const QString &codigo, int proprio)
{
    QString sql = QStringLiteral("SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS"
                                 " WHERE (PROCODBAR = ? OR PROCODBARPE = ?)");
    QVariantList valores{codigo, codigo};
    // An insertion passes 0 and compares against every stored product. An edit passes its own
    // code, without which the product would be found as its own duplicate.
    if (proprio > 0) {
        sql += QStringLiteral(" AND COD_PROD <> ?");
        valores << proprio;
    }
    // With several matches the lowest product code is the one reported, so the message is the same
    // on each attempt.
    sql += QStringLiteral(" ORDER BY COD_PROD");
    QSqlQuery q = db.exec(sql, valores);
    if (!q.next())
        return std::nullopt;
    return Duplicado{q.value(0).toInt(), q.value(1).toString().trimmed()};
}

double numeroDe(db::Dataset &d, const char *nome)
{
    return campo(d, nome).AsFloat();
}

// The images of every dataset the save touches, restored when its transaction rolls back.
class Imagens {
public:
    // Null or closed datasets are skipped, so the caller can pass optional ones without testing
    // them.
    void guarda(db::Dataset *d)
    {
        if (aberto(d))
            imagens_.push_back({d, d->TakeImage()});
    }
    // To be called after the rollback. The images remain held here, and the dataset pointers must
    // still be valid at this point.
    void restaura()
    {
        for (auto &[d, imagem] : imagens_)
            d->RestoreImage(*imagem);
    }

private:
    std::vector<std::pair<db::Dataset *, std::shared_ptr<const db::Dataset::Image>>> imagens_;
};

} // namespace

QString msgCodigoBarrasSomenteNumeros()
{
    return u8("O código de barras deve conter somente números!");
}
QString msgCodigoBarrasInvalido()
{
    return u8("Código de barras inválido!");
}
QString msgCodigoProdutoNumerico()
{
    return u8("Código do produto deve ser numérico !");
}
// Text given to the stock movements that gravaInclusao creates for a new product.
QString historicoInicioEstoque()
{
    return u8("Produto cadastrado - Início de estoque.");
}

// Copies the product's status to its branch rows, in the cache alone: gravaCache applies them
// later. Activating clears the date and user of inactivation, while inactivating fills both. Rows
// already in the wanted status are rewritten as well, so their inactivation date is renewed.
void AplicaSituacaoFiliais(db::Database &db, db::Dataset &filiais, const QString &situacao,
                           const QString &apelido)
{
    if (!filiais.Active())
        return;
    // Anything other than "N", a blank included, counts as active.
    const bool ativo = situacao.trimmed().toUpper() != QLatin1String("N");
    // The server clock is read once, before the loop, so the rows share one timestamp; it is not
    // queried when activating.
    const QDateTime agora = ativo ? QDateTime() : db.serverDateTime();
    // The loop leaves the cursor at the end, so the user's current row is remembered and put back
    // afterwards if it can still be reached.
    const db::Bookmark marca = filiais.GetBookmark();
    for (filiais.First(); !filiais.Eof(); filiais.Next()) {
        filiais.Edit();
        campo(filiais, "SITUACAO").SetValue(ativo ? QStringLiteral("S") : QStringLiteral("N"));
        if (ativo) {
            campo(filiais, "DT_INATIVACAO").Clear();
            campo(filiais, "USUARIO_INATIVACAO").Clear();
        } else {
            campo(filiais, "DT_INATIVACAO").SetValue(agora);
            campo(filiais, "USUARIO_INATIVACAO").SetValue(apelido);
        }
        filiais.Post();
    }
    if (filiais.BookmarkValid(marca))
        filiais.GotoBookmark(marca);
}

// Stops at the first rule that fails, having told the user, and returns false; true means they all
// passed. It reads from the database but writes nothing to it. The order of the tests decides
// which problem is reported first when several exist.
bool ValidaProduto(db::Database &db, DadosProduto &dados, const ContextoGravacaoProduto &ctx)
{
    db::Dataset &p = dados.produto;
    using C = CampoProduto;
    // Returns false so that a check can refuse and leave in one statement. The last argument asks
    // the screen to highlight the mandatory fields, used for missing basics and not for
    // inconsistencies between fields.
    auto falha = [&](const char *mensagem, C c, int aba, bool destaca) {
        recusa(ctx, u8(mensagem), c, aba, destaca);
        return false;
    };

    // The description is demanded only when the parameter lets it be typed; the tests that follow
    // do not depend on a parameter.
    if (textoDe(p, "DESCRICAO").isEmpty() &&
        parametroEstoque(db, "HAB_DIG_DESCR_PRODUTO") == QLatin1String("S"))
        return falha("Informe a descrição do produto!", C::Descricao, abaPrincipal, true);
    if (textoDe(p, "UNID").isEmpty())
        return falha("Unidade de Venda deve ser selecionada!", C::Unidade, abaPrincipal, true);
    // In this and the next lookups a code of 0 means nothing was selected.
    if (campo(p, "GRUPO").AsInteger() == 0)
        return falha("Mercadoria deve ser selecionada !", C::Grupo, abaPrincipal, true);
    if (campo(p, "FABRICANTE").AsInteger() == 0)
        return falha("Fabricante deve ser selecionado !", C::Fabricante, abaPrincipal, true);
    if (campo(p, "CLASSE").AsInteger() == 0)
        return falha("Classe deve ser selecionada !", C::Classe, abaPrincipal, true);
    if (campo(p, "MARCA").AsInteger() == 0)
        return falha("Marca deve ser selecionada !", C::Marca, abaPrincipal, true);

    // Prices live either on the branch rows or on the product. Unless the flag is "N", each branch
    // row must have cost, margin and sale price different from zero, and the product's own values
    // are not examined. With the branch dataset closed, this block checks nothing.
    if (parametroEstoque(db, "HAB_CUSTOPORFILIAL") != QLatin1String("N")) {
        if (aberto(dados.filiais)) {
            db::Dataset &f = *dados.filiais;
            const char *mensagem = nullptr;
            for (f.First(); !f.Eof() && !mensagem; f.Next()) {
                if (numeroDe(f, "VR_COMPRA") == 0)
                    mensagem = "Valor de Compra deve ser preenchido !";
                else if (numeroDe(f, "LUCRO") == 0)
                    mensagem = "% Lucro deve ser preenchido !";
                else if (numeroDe(f, "VR_VENDA") == 0)
                    mensagem = "Valor de Venda deve ser preenchido !";
                // Leaving here, before f.Next() runs, keeps the cursor on the row that failed.
                if (mensagem)
                    break;
            }
            if (mensagem) {
                // The failing row stays current while the message is shown.
                MensagemSistema(u8(mensagem), QStringLiteral("I"));
                // The message has been shown by now, so the grid returns to its first row and
                // recusa gets an empty text, which avoids a second message while still calling
                // aoRecusar.
                f.First();
                recusa(ctx, QString(), C::GradeFiliais, abaEstoque, true);
                return false;
            }
            f.First();
        }
    } else {
        if (numeroDe(p, "VR_COMPRA") == 0)
            return falha("Valor de Compra deve ser preenchido!", C::ValorCompra, abaComercial,
                         true);
        if (numeroDe(p, "LUCRO") == 0)
            return falha("% Lucro deve ser preenchido!", C::Lucro, abaComercial, true);
        if (numeroDe(p, "VR_VENDA") == 0)
            return falha("Valor de Venda deve ser preenchido!", C::ValorVenda, abaComercial, true);
    }
    // Tested for null and not for zero: a commission of 0% is a valid entry, unlike a margin of 0.
    if (campo(p, "COMISSAO").IsNull())
        return falha("% Comissão deve ser preenchido!", C::Comissao, abaComercial, true);
    if (parametroEstoque(db, "OBRIGATORIO_SETOR_ESTOQ") == QLatin1String("S") &&
        campo(p, "COD_SET").AsInteger() == 0)
        return falha("Informe o Setor de Estoque!", C::SetorEstoque, abaEstoque, true);
    if (numeroDe(p, "PESO_LIQ") == 0)
        return falha("Peso Líquido deve ser preenchido!", C::PesoLiquido, abaEstoque, true);
    if (numeroDe(p, "PESO_BRUTO") == 0)
        return falha("Peso Bruto deve ser preenchido !", C::PesoBruto, abaEstoque, true);

    // Unit and quantity of the conversion go together: both filled or both absent. A unit with
    // FATOR 0 is refused, and so is FATOR 12 without a unit; an empty unit with FATOR 0 passes.
    const bool unidadeConversao = !textoDe(p, "FATORUN").isEmpty();
    if (unidadeConversao && !(numeroDe(p, "FATOR") > 0))
        return falha("Quantidade do fator de conversão deve ser maior que zero!", C::FatorConversao,
                     abaArmazenamento, false);
    if (!unidadeConversao && numeroDe(p, "FATOR") > 0)
        return falha("Unidade do fator de conversão deve ser preenchida!", C::UnidadeConversao,
                     abaArmazenamento, false);
    // The same pairing for the box: PE_UNID needs PE_QTD above zero, and PE_QTD above zero needs
    // PE_UNID.
    const bool unidadeCaixa = !textoDe(p, "PE_UNID").isEmpty();
    if (unidadeCaixa && !(numeroDe(p, "PE_QTD") > 0))
        return falha("Quantidade do padrão de encaixotamento deve ser maior que zero!",
                     C::QuantidadeEncaixotamento, abaArmazenamento, false);
    if (!unidadeCaixa && numeroDe(p, "PE_QTD") > 0)
        return falha("Unidade do padrão de encaixotamento deve ser preenchida!",
                     C::UnidadeEncaixotamento, abaArmazenamento, false);

    // The classification is judged by a callback. Without that callback the rule is skipped, even
    // when the parameter makes it mandatory.
    if (parametroEstoque(db, "OBRIGATORIO_CLASS_MERC") == QLatin1String("S") &&
        ctx.classificacaoMercadologicaCompleta && !ctx.classificacaoMercadologicaCompleta())
        return falha("Obrigatório preenchimento dos campos referentes a Classificação "
                     "Mercadológica!",
                     C::ClassificacaoMercadologica, abaEstoque, false);

    // Duplicate bar codes: with the sales search by EAN (1), or by code (0) without duplicate
    // EANs allowed.
    const QVariant tipoPesquisa =
        db.scalar(QStringLiteral("SELECT MAX(TIPO_PESQ_PROD) FROM VD_PARAMETRO"));
    // A missing parameter becomes -1, which matches neither search mode and so switches the
    // duplicate check off.
    const int pesquisa = tipoPesquisa.isNull() ? -1 : tipoPesquisa.toInt();
    const bool verificaDuplicados =
        pesquisa == 1 ||
        (pesquisa == 0 && parametroEstoque(db, "HAB_CAD_DUP_EAN") == QLatin1String("N"));
    // COD_PROD is trusted as the product's own code just in an edit; 0 tells the lookup to exclude
    // nothing.
    const int proprio = p.State() == db::DatasetState::Edit ? campo(p, "COD_PROD").AsInteger() : 0;
    const QString codigoBarras = textoDe(p, "PROCODBAR");
    const QString codigoCaixa = textoDe(p, "PROCODBARPE");
    // The return value says whether the lookup worked, not whether a duplicate exists: that is in
    // achado. A database error therefore stops the save instead of passing for a code that is
    // free.
    auto duplicado = [&](const QString &codigo, const char *erro,
                         std::optional<Duplicado> &achado) {
        try {
            achado = procuraCodigoBarras(db, codigo, proprio);
            return true;
        } catch (const std::exception &e) {
            MensagemSistema(u8(erro) + texto(e), QStringLiteral("E"));
            return false;
        }
    };
    if (verificaDuplicados && !codigoBarras.isEmpty()) {
        std::optional<Duplicado> achado;
        if (!duplicado(codigoBarras,
                       "Erro ao realizar pesquisa de duplicidade de código de barras! "
                       "Msg.Original: ",
                       achado))
            return false;
        if (achado) {
            recusa(ctx, msgCodigoBarrasEmOutroProduto(achado->codigo, achado->descricao),
                   C::CodigoBarras, abaPrincipal, false);
            return false;
        }
    }
    // The box code gets its own lookup, so that the refusal points at the box field and its tab.
    if (verificaDuplicados && !codigoCaixa.isEmpty()) {
        std::optional<Duplicado> achado;
        if (!duplicado(codigoCaixa,
                       "Erro ao realizar pesquisa de duplicidade de código de barras(P.E.)! "
                       "Msg.Original: ",
                       achado))
            return false;
        if (achado) {
            recusa(ctx,
                   u8("Código de Barras do P.E já cadastrado no produto: ") +
                       QString::number(achado->codigo) + u'-' + achado->descricao + u'.',
                   C::CodigoBarrasPE, abaArmazenamento, false);
            return false;
        }
    }
    // The lookups above compare with other products, so the two codes of this product are compared
    // here, whatever the duplicate parameters say. Two empty codes are not a clash.
    if (!codigoBarras.isEmpty() && codigoBarras == codigoCaixa)
        return falha("Código de Barras do P.E já informado no produto.", C::CodigoBarrasPE,
                     abaArmazenamento, false);

    // The callback is expected to have told the user, since nothing is shown here on refusal.
    if (ctx.validaDadosECommerce && !ctx.validaDadosECommerce())
        return false;
    // A master product is identified together with its branch: PROD_MESTRE of 1 or more needs a
    // branch code other than 0.
    if (campo(p, "PROD_MESTRE").AsInteger() >= 1 && campo(p, "COD_FIL_PRODMESTRE").AsInteger() == 0)
        return falha("Necessário informar a filial do Produto Mestre!", C::FilialProdutoMestre,
                     abaPrincipal, false);
    // Optional, but when present it must have 36 characters; just the length is tested, after
    // trimming.
    const QString fci = textoDe(p, "FCI");
    if (!fci.isEmpty() && fci.size() != 36)
        return falha("A Ficha de Conteúdo de Importação deve possuir 36 caracteres!", C::FCI,
                     abaTributacao, false);
    // The unit decides whether a returnable container must be linked. A unit not found gives an
    // empty answer, which demands nothing.
    const QString exige = db.scalar(QStringLiteral("SELECT MAX(EXIGE_VASILHAME) FROM CE_UNIDADES"
                                                   " WHERE COD_EMP = ? AND COD_UNID = ?"),
                                    {ctx.empresa, textoDe(p, "UNID")})
                              .toString()
                              .trimmed();
    if (exige == QLatin1String("S") && campo(p, "COD_PROD_VASILHAME").AsInteger() == 0)
        return falha("Produto com unidade que exige vínculo de vasilhame.\rVasilhame não "
                     "informado.",
                     C::Vasilhame, abaComercial, false);
    return true;
}

// Adds the product to the company's price lists marked for automatic inclusion. It opens no
// transaction of its own: a failed query or insert leaves through passo as FalhaPasso, and undoing
// the items already inserted is up to the caller's transaction.
void IncluiProdutoListasPreco(db::Database &db, DadosProduto &dados, int empresa, int produto)
{
    db::Dataset &p = dados.produto;
    const bool porFilial = parametroEstoque(db, "HAB_CUSTOPORFILIAL") != QLatin1String("N");
    const QString variante = porFilial ? QStringLiteral("S") : QStringLiteral("N");
    // The note is cut to its first 15 characters before it goes into the list items.
    const QString obs = textoDe(p, "OBS").left(15);
    const QString situacao = textoDe(p, "INC_ICM");

    struct Base {
        QVariant filial; // null: every list of the company
        double compra;
        double venda;
    };
    // One entry per branch when prices are kept by branch, otherwise a single entry with the
    // product's prices. If prices are by branch and the branch dataset is closed, the list stays
    // empty and nothing is inserted.
    QList<Base> bases;
    if (porFilial) {
        if (aberto(dados.filiais)) {
            db::Dataset &f = *dados.filiais;
            for (f.First(); !f.Eof(); f.Next())
                bases.append({campo(f, "COD_FIL").AsInteger(), numeroDe(f, "VR_COMPRA"),
                              numeroDe(f, "VR_VENDA")});
        }
    } else {
        bases.append({QVariant(), numeroDe(p, "VR_COMPRA"), numeroDe(p, "VR_VENDA")});
    }

    for (const Base &base : bases) {
        struct Lista {
            QString codigo;
            int tipoAlteracao;
            double reajuste, descontoMaximo, comissao, comissaoMin, comissaoMax;
        };
        QList<Lista> listas;
        // The lists are read completely into memory before the first insert, so the query is
        // finished by the time the items are written.
        passo(u8("Erro ao realizar pesquisa de listas de preço para inclusão automática!(") +
                  variante + u8(") Msg.Original: "),
              [&] {
                  QString sql = QStringLiteral(
                      "SELECT COD_LSTPRC, TIPO_ALTERACAO, PERCREAJUSTEPADRAO, PERCDESCONTOMAXIMO,"
                      " PERCCOMISSAO, COMISSAO_MIN, COMISSAO_MAX FROM VD_LISTAPRECO"
                      " WHERE COD_EMP = ? AND HAB_INC_AUTPROD = 'S'");
                  QVariantList valores{empresa};
                  // A branch's prices go to the lists whose default branch it is. With a null
                  // branch the filter is left out and the company's lists are taken together.
                  if (!base.filial.isNull()) {
                      sql += QStringLiteral(" AND COD_FIL_PDR = ?");
                      valores << base.filial;
                  }
                  sql += QStringLiteral(" ORDER BY COD_LSTPRC");
                  QSqlQuery q = db.exec(sql, valores);
                  while (q.next())
                      listas.append({q.value(0).toString().trimmed(), q.value(1).toInt(),
                                     q.value(2).toDouble(), q.value(3).toDouble(),
                                     q.value(4).toDouble(), q.value(5).toDouble(),
                                     q.value(6).toDouble()});
              });
        for (const Lista &l : listas) {
            // TIPO_ALTERACAO picks the base: 0 starts from the sale price, anything else from the
            // purchase price. With purchase 10, sale 15 and an adjustment of 20%, type 1 gives 10
            // * 1.2 = 12.00 and type 0 gives 15 * 1.2 = 18.00.
            const double custo = l.tipoAlteracao != 0 ? base.compra : base.venda;
            const double preco = ArredondaValor(custo * (1 + l.reajuste / 100), 2);
            // No maximum discount on the list means a minimum price of 0; otherwise the minimum is
            // derived from the price already rounded.
            const double minimo =
                l.descontoMaximo != 0 ? stock::valorMinimoPorDesconto(preco, l.descontoMaximo) : 0.0;
            const QString fim = porFilial ? u8("!(S) Msg.Original:") : u8("!(N) Msg.Original:  ");
            passo(u8("Erro ao inserir item na lista de preço ") + l.codigo + fim, [&] {
                db.exec(QStringLiteral(
                            "INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD,"
                            " VR_VENDA, VR_CUSTO_ATUAL, PERC_LUCRO, ATIVO, OBS, DESTAQUE,"
                            " DESCONTO_MAXIMO, PER_COMISSAO, VLR_MIN, COMISSAO_MIN, COMISSAO_MAX)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?)"),
                        {empresa, l.codigo, produto, preco, ArredondaValor(custo, 2),
                         ArredondaValor(l.reajuste, 2), situacao, obs,
                         ArredondaValor(l.descontoMaximo, 2), ArredondaValor(l.comissao, 2), minimo,
                         ArredondaValor(l.comissaoMin, 2), ArredondaValor(l.comissaoMax, 2)});
            });
        }
    }
}

namespace {

// Steps A.5 to A.9 after ValidaProduto.
bool verificacoesAntesDaGravacao(db::Database &db, DadosProduto &dados,
                                 const ContextoGravacaoProduto &ctx)
{
    db::Dataset &p = dados.produto;
    // Auxiliary bar codes are handled first because posting can refuse, and the unit check should
    // see the row just posted.
    if (dados.codigosBarras) {
        // A row still being typed is posted with its checks; a refusal stops the save.
        if (!dados.codigosBarras->PostaPendente())
            return false;
        if (!dados.codigosBarras->ValidaUnidadesNeogrid())
            return false;
    }

    const QString codigoBarras = textoDe(p, "PROCODBAR");
    // Codes under 8 characters, an empty one included, skip both tests. That lets through a short
    // product code used as bar code, which is what the save fills in when the field is left empty.
    if (codigoBarras.size() >= 8) {
        if (!EhNumeroInteiro(codigoBarras)) {
            recusa(ctx, msgCodigoBarrasSomenteNumeros(), CampoProduto::CodigoBarras, abaPrincipal,
                   false);
            return false;
        }
        const QString origem = textoDe(p, "ORIG_MERC");
        // The length test is needed because contains() is true for an empty string and would also
        // match a run such as "03". One-character origins fall in either group or in neither, and
        // an origin in neither gets no check digit test.
        const bool nacional = origem.size() == 1 && QStringLiteral("03458").contains(origem);
        const bool importado = origem.size() == 1 && QStringLiteral("1267").contains(origem);
        // For the first group the GTIN is verified regardless of parameters; for the second, just
        // when the parameter says "S". The parameter is not queried for the first group.
        const bool verifica =
            nacional ||
            (importado && parametroEstoque(db, "VALIDA_EAN_PROD_IMPORTADO") == QLatin1String("S"));
        if (verifica && !ValidaGTIN(codigoBarras)) {
            recusa(ctx, msgCodigoBarrasInvalido(), CampoProduto::CodigoBarras, abaPrincipal, false);
            return false;
        }
    }

    // The fiscal fields and lines are copied out of the datasets here, and both fiscal checks
    // below work on these copies.
    ProdutoFiscal fiscal = produtoFiscalDoRegistro(p);
    const QList<LinhaFiscal> linhas = dados.linhasFiscais.Active()
                                          ? linhasFiscaisDoDataset(dados.linhasFiscais)
                                          : QList<LinhaFiscal>();
    // One refusal object serves both checks: they fill r.fiscal, and the tab is set when one
    // fails. No message is shown from here; the details go to aoRecusar.
    RecusaProduto r;
    r.campo = CampoProduto::Fiscal;
    if (!ValidaCamposFiscaisProduto(fiscal, linhas, &r.fiscal)) {
        r.aba = abaTributacao;
        r.destacaObrigatorios = r.fiscal.destacaObrigatorios;
        if (ctx.aoRecusar)
            ctx.aoRecusar(r);
        return false;
    }
    // An empty ICMS and base reduction become 0.
    if (campo(p, "ICMS").IsNull())
        campo(p, "ICMS").SetValue(0.0);
    if (campo(p, "BASEICMS").IsNull())
        campo(p, "BASEICMS").SetValue(0.0);
    // An inconsistency in the taxation blocks the save only if the company's setting says so;
    // otherwise the save goes on. The setting is consulted just after a failed check.
    if (!ValidaTributacaoProduto(db, ctx.empresa, fiscal, linhas, &r.fiscal) &&
        consistenciaFiscalImpedeGravacao(db, ctx.empresa)) {
        r.aba = abaTributacao;
        if (ctx.aoRecusar)
            ctx.aoRecusar(r);
        return false;
    }
    if (ctx.validaUnidadeECommerce && !ctx.validaUnidadeECommerce())
        return false;
    return true;
}

// Stamps the product's key on every cached row and applies the cache.
void gravaCache(db::Dataset &d, int empresa, int produto)
{
    if (!d.Active())
        return;
    d.CheckBrowseMode();
    // In an insertion the rows were typed before the product had its final code, so the key is
    // written now. Rows already carrying the right key are left alone, which spares them a
    // needless edit.
    for (d.First(); !d.Eof(); d.Next()) {
        if (campo(d, "COD_EMP").AsInteger() == empresa &&
            campo(d, "COD_PROD").AsInteger() == produto)
            continue;
        d.Edit();
        campo(d, "COD_EMP").SetValue(empresa);
        campo(d, "COD_PROD").SetValue(produto);
        d.Post();
    }
    // Sends the cache to the database inside the transaction opened by GravaProduto, so a later
    // failure undoes it as well.
    d.ApplyUpdates();
}

// GravaImagemProduto comes first; the cache is then stamped and applied if the dataset is still
// open and works with cached updates.
void gravaImagem(db::Dataset &imagem, int empresa, int produto)
{
    GravaImagemProduto(imagem, empresa, produto);
    if (imagem.Active() && imagem.CachedUpdates())
        gravaCache(imagem, empresa, produto);
}

} // namespace

namespace {

// C1. The alteration of a stored product, inside the save's transaction; its code.
int gravaAlteracao(db::Database &db, DadosProduto &dados, const ContextoGravacaoProduto &ctx,
                   const QDateTime &agora, const QString &porFilial)
{
    db::Dataset &p = dados.produto;
    const int empresa = ctx.empresa;
    QString situacaoEscolhida;
    QString situacaoGravada;
    bool numero = false;
    const int digitado = ctx.codigoDigitado.trimmed().toInt(&numero);
    // A typed positive number takes precedence over the record's code. Empty text, "0" or "12a"
    // falls back to COD_PROD without complaint, whereas gravaInclusao refuses text that is not a
    // number.
    const int produto = numero && digitado > 0 ? digitado : campo(p, "COD_PROD").AsInteger();
    passo(u8("Erro ao salvar produto (E)! Msg.Original: "), [&] {
        campo(p, "COD_EMP").SetValue(empresa);
        campo(p, "COD_PROD").SetValue(produto);
        campo(p, "DT_ALTERA").SetValue(agora);
        campo(p, "USUARIO").SetValue(ctx.apelido);
        // The status chosen on screen is kept aside and the field goes back to its stored value,
        // so p.Post() does not write the change. Both values are compared after the post to decide
        // whether GravaSituacaoProduto is called.
        situacaoEscolhida = textoDe(p, "INC_ICM");
        campo(p, "INC_ICM").SetValue(campo(p, "INC_ICM").OldValue());
        situacaoGravada = textoDe(p, "INC_ICM");
        // A supplier code of 0 stands for none and is stored as null.
        if (campo(p, "COD_FORN").AsInteger() == 0)
            campo(p, "COD_FORN").Clear();
    });
    // Runs once per branch row with that branch's prices. It reads them from the dataset, so it
    // does not depend on the branch cache having been applied.
    if (porFilial == QLatin1String("S") && aberto(dados.filiais)) {
        db::Dataset &f = *dados.filiais;
        passo(u8("Erro ao atualizar as listas de preço por filial! Msg.Original: "), [&] {
            for (f.First(); !f.Eof(); f.Next()) {
                SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL(
                    db, {.PCOD_EMP = empresa,
                         .PCOD_FIL = campo(f, "COD_FIL").AsInteger(),
                         .PCOD_PROD = produto,
                         .PVR_COMPRA = numeroDe(f, "VR_COMPRA"),
                         .PVR_VENDA = numeroDe(f, "VR_VENDA")});
            }
        });
    }
    passo(u8("Erro ao salvar produto (E)! Msg.Original: "), [&] {
        // A product without a bar code receives its own code as text: product 1234 gets "1234".
        if (textoDe(p, "PROCODBAR").isEmpty())
            campo(p, "PROCODBAR").SetValue(QString::number(produto));
        QString alfanumerico, motivo;
        // The routine hands back the code to store in alfanumerico, or the reason for refusing in
        // motivo. The refusal is thrown, not shown, so that the user is told after the rollback.
        if (!ValidaCodigoAlfanumerico(db, empresa, produto, textoDe(p, "COD_PROD_STRING"),
                                      textoDe(p, "CODBARRAS"), alfanumerico, motivo))
            throw RecusaPasso{motivo, CampoProduto::CodigoProduto, abaPrincipal, true};
        campo(p, "COD_PROD_STRING").SetValue(alfanumerico);
        p.Post();
    });
    if (situacaoEscolhida != situacaoGravada) {
        passo(u8("Erro ao atualizar situação do produto! Msg.Original: "),
              [&] { GravaSituacaoProduto(db, situacaoGravada, produto, empresa, ctx.apelido); });
    }
    // The product row is posted before the rows that hang on it: taxation, branches and auxiliary
    // bar codes.
    passo(u8("Erro ao salvar tributação do produto(E)! Msg.Original: "),
          [&] { GravaTributacaoProduto(dados.linhasFiscais, empresa, produto); });
    if (aberto(dados.filiais))
        passo(u8("Erro ao salvar dados por filial(E)! Msg.Original: "),
              [&] { gravaCache(*dados.filiais, empresa, produto); });
    if (dados.codigosBarras)
        passo(u8("Erro ao salvar código de barras auxiliar(E)! Msg.Original: "),
              [&] { dados.codigosBarras->GravaCodigosBarras(empresa, produto); });
    return produto;
}

// C2. The insertion of a new product, inside the save's transaction; its code.
int gravaInclusao(db::Database &db, DadosProduto &dados, const ContextoGravacaoProduto &ctx,
                  const QDateTime &agora)
{
    db::Dataset &p = dados.produto;
    const int empresa = ctx.empresa;
    campo(p, "USUARIO_CADASTRO").SetValue(ctx.apelido);
    campo(p, "DT_CADASTRO").SetValue(agora);
    int digitado = 0;
    // Unless typing the code is disabled with "N", the text is examined: "120" is used as 120,
    // empty or "0" asks for the next code, and "12a" or "-5" is refused. When it is disabled, the
    // typed text is ignored.
    if (parametroEstoque(db, "HAB_DIG_COD_PROD") != QLatin1String("N")) {
        const QString texto = ctx.codigoDigitado.trimmed();
        // Empty text counts as valid from the start, because toInt would report it as not being a
        // number.
        bool numero = texto.isEmpty();
        if (!texto.isEmpty())
            digitado = texto.toInt(&numero);
        if (!numero || digitado < 0)
            throw RecusaPasso{msgCodigoProdutoNumerico(), CampoProduto::CodigoProduto,
                              abaPrincipal, true};
    }
    const int produto = digitado > 0 ? digitado
                                     : app::ProximoCodigo(db, QStringLiteral("COD_PROD"),
                                                          QStringLiteral("CE_PRODUTOS"));
    const QString textoCodigo = QString::number(produto);
    campo(p, "COD_EMP").SetValue(empresa);
    campo(p, "COD_PROD").SetValue(produto);
    campo(p, "CODBARRAS").SetValue(textoCodigo);
    QString alfanumerico, motivo;
    // CODBARRAS was just set to this same text. The 0 takes the place of the product's code, since
    // the product is not stored yet.
    if (!ValidaCodigoAlfanumerico(db, empresa, 0, textoDe(p, "COD_PROD_STRING"), textoCodigo,
                                  alfanumerico, motivo))
        throw RecusaPasso{motivo, CampoProduto::CodigoProduto, abaPrincipal, true};
    campo(p, "COD_PROD_STRING").SetValue(alfanumerico);
    if (textoDe(p, "PROCODBAR").isEmpty())
        campo(p, "PROCODBAR").SetValue(textoCodigo);
    // The assignments above go straight to the record; if anything fails from here on, the image
    // restored by GravaProduto takes the generated code off the screen again.
    passo(u8("Erro ao salvar produto (I)! Msg.Original: "), [&] { p.Post(); });
    // Not wrapped in passo, because it wraps its own queries and inserts with more specific
    // messages.
    IncluiProdutoListasPreco(db, dados, empresa, produto);
    passo(u8("Erro ao salvar tributação do produto(I)! Msg.Original: "),
          [&] { GravaTributacaoProduto(dados.linhasFiscais, empresa, produto); });
    if (aberto(dados.filiais))
        passo(u8("Erro ao salvar dados por filial(I)! Msg.Original: "),
              [&] { gravaCache(*dados.filiais, empresa, produto); });
    if (dados.codigosBarras)
        passo(u8("Erro ao salvar código de barras auxiliar(I)! Msg.Original: "),
              [&] { dados.codigosBarras->GravaCodigosBarras(empresa, produto); });
    // With stock kept by branch, the new product gets an opening movement of 0 in each division of
    // the company, so this does not depend on the branch rows of the product.
    if (parametroEstoque(db, "HAB_ESTOQPORFILIAL") == QLatin1String("S")) {
        QList<int> filiais;
        // The divisions are collected first, so the query is done before MovimentaEstoque starts
        // its own work.
        passo(u8("Erro ao pesquisar filiais! Msg.Original: "), [&] {
            QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV FROM TDIVISAO WHERE"
                                                 " COD_EMP = ? ORDER BY COD_DIV"),
                                  {empresa});
            while (q.next())
                filiais << q.value(0).toInt();
        });
        const QString unidade = textoDe(p, "UNID");
        passo(u8("Erro ao atualizar estoque do produto! Msg.Original: "), [&] {
            for (int filial : filiais)
                stock::MovimentaEstoque(db, empresa, filial, produto, unidade, QStringLiteral("E"),
                                        0, historicoInicioEstoque(), ctx.apelido,
                                        QStringLiteral("2"), QStringLiteral("N"),
                                        QStringLiteral("S"));
        });
    }
    return produto;
}

// D. What both write last: the picture and the nutrition table.
void gravaImagemENutricao(DadosProduto &dados, int empresa, int produto)
{
    // Shared by insertion and alteration, and called with the code either of them returned, since
    // a new product has none until then.
    if (aberto(dados.imagem))
        passo(u8("Erro ao salvar imagem do produto! Msg.Original: "),
              [&] { gravaImagem(*dados.imagem, empresa, produto); });
    if (aberto(dados.nutricao))
        passo(u8("Problemas ao inserir os dados da tabela nutricional. Erro Original: "),
              [&] { gravaTabelaNutricional(*dados.nutricao, empresa, produto); });
}

} // namespace

// Returns NadaAFazer when the product is not being edited, Recusado when a check stops the save
// before the transaction, Falhou for any refusal or error handled after that, and Gravado once
// committed. The code is delivered through codigo, which may be null and is written on success
// alone.
ResultadoGravacao GravaProduto(db::Database &db, DadosProduto &dados,
                               const ContextoGravacaoProduto &ctx, int *codigo)
{
    db::Dataset &p = dados.produto;
    if (!p.Active() || !editando(p))
        return ResultadoGravacao::NadaAFazer;
    // Has to be read now: posting the product ends the insert state, and the choice between the
    // two write paths rests on it.
    const bool inserindo = p.State() == db::DatasetState::Insert;

    // A. Preparation and checks, before any transaction.
    try {
        postaPendentes(dados);
    } catch (const db::AbortError &) {
        // An AbortError means the user has already been told, so no message is added.
        return ResultadoGravacao::Recusado;
    } catch (const std::exception &e) {
        MensagemSistema(texto(e), QStringLiteral("I"));
        return ResultadoGravacao::Recusado;
    }
    // Done before validation and before the images, so a failed save gives the branch rows back
    // with the new status already on them.
    if (ctx.situacaoAlterada && aberto(dados.filiais))
        AplicaSituacaoFiliais(db, *dados.filiais, textoDe(p, "INC_ICM"), ctx.apelido);
    if (!ValidaProduto(db, dados, ctx))
        return ResultadoGravacao::Recusado;
    if (!verificacoesAntesDaGravacao(db, dados, ctx))
        return ResultadoGravacao::Recusado;

    // What the user sees now is what a failure gives back.
    Imagens imagens;
    // Taken after the checks, so values they filled in, such as a null ICMS turned into 0, belong
    // to what is restored.
    imagens.guarda(&p);
    imagens.guarda(&dados.linhasFiscais);
    imagens.guarda(dados.filiais);
    imagens.guarda(dados.linhasCodigosBarras);
    imagens.guarda(dados.imagem);
    imagens.guarda(dados.nutricao);

    // B. One transaction for every write.
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db);
    } catch (const std::exception &e) {
        MensagemSistema(u8("Erro ao iniciar transação no banco de dados! Msg.Original: ") +
                            texto(e),
                        QStringLiteral("E"));
        return ResultadoGravacao::Falhou;
    }

    const int empresa = ctx.empresa;
    const QString porFilial = parametroEstoque(db, "HAB_CUSTOPORFILIAL");
    int produto = 0;
    // The transaction's scope rolls back what it began; the datasets then go back to what the
    // user typed.
    auto desfaz = [&] {
        // The rollback goes first, so the database is back in its earlier state when the datasets
        // return to theirs.
        tx.reset();
        imagens.restaura();
    };

    try {
        // One server time is used for the whole save, and it reaches the registration or
        // alteration date of the product.
        const QDateTime agora = db.serverDateTime();
        produto = inserindo ? gravaInclusao(db, dados, ctx, agora)
                            : gravaAlteracao(db, dados, ctx, agora, porFilial);
        gravaImagemENutricao(dados, empresa, produto);
        // The commit is a step like the others: if it throws, the same path rolls back, restores
        // and reports.
        passo(u8("Erro ao efetivar dados do produto no banco de dados! Msg.Original: "),
              [&] { tx->commit(); });
    } catch (const RecusaPasso &r) {
        desfaz();
        // The message held in the refusal is shown here, after the rollback. A refusal inside the
        // transaction yields Falhou, while those found beforehand yield Recusado.
        if (r.aRecusar)
            recusa(ctx, r.mensagem, r.campo, r.aba, false);
        return ResultadoGravacao::Falhou;
    } catch (const FalhaPasso &f) {
        // Told once the rows are released.
        desfaz();
        MensagemSistema(f.mensagem, QStringLiteral("E"));
        return ResultadoGravacao::Falhou;
    } catch (const std::exception &e) {
        // Catches what was thrown outside a passo, such as a parameter query or the request for
        // the next code, hence the general text.
        const QString mensagem = u8("Erro ao salvar produto. Msg. Original: ") + texto(e);
        desfaz();
        MensagemSistema(mensagem, QStringLiteral("E"));
        return ResultadoGravacao::Falhou;
    }
    if (codigo)
        *codigo = produto;
    return ResultadoGravacao::Gravado;
}

} // namespace tarvo::catalogue
