#pragma once

// A product's data per branch (CE_PRODUTOS_FILIAL): one row per company, branch and product with
// the branch's stock limits, cost, margin and sale price, its place in the branch's merchandise
// hierarchy, ABC class, purchase-suggestion days, situation and e-commerce settings
// (catalogue/product_ecommerce.h).
//
// The product window keeps the current product's rows in one dataset with cached updates
// (adodtsProdFilial). Adding, changing and removing rows only touches the cache; the product
// save stamps the final company and product on every row and applies the cache inside its
// transaction, the product cancel discards it. FiliaisProduto installs the rows' fields and
// events on that dataset and holds the rules the "...Estoque..." and "...E-commerce..." tabs
// call.

#include "framework/db/dataset.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace tarvo::receipt {
class Tdm_compras2;
}

namespace tarvo::catalogue {

QString tabelaDadosFiliais(); // "CE_PRODUTOS_FILIAL"

// What the rows read from the product window.
struct ContextoFiliaisProduto {
    std::function<bool()> produtoEditando;    // the product is being inserted or altered
    std::function<int()> empresa;             // current company
    std::function<int()> produto;             // the product's code (0 while a new one has none)
    std::function<QString()> situacaoProduto; // INC_ICM, 'S' or 'N'
    std::function<QString()> nomeUsuario;     // NOME, for USUARIO_ALT
    std::function<QString()> apelidoUsuario;  // APELIDO, for USUARIO_INATIVACAO
    // Workstation clock for DATA_HORA_ALT; unset: the current date and time.
    std::function<QDateTime()> agora;
};

// The merchandise hierarchy, from the top.
enum class NivelHierarquia { Departamento, Secao, Local, SubCategoria };

// The row's field of a level: ID_DEPTO, ID_SECAO, ID_LOCAL, ID_SUBCATEGORIA.
QString campoHierarquia(NivelHierarquia nivel);

// What preparing a hierarchy lookup found.
enum class ListaHierarquia {
    Aberta,       // the list holds the choices
    SemRequisito, // a parent (or the branch) is missing: told, list closed
    Vazia,        // nothing registered for the parents: told, the level and below cleared
};

// Texts of the situation list.
inline constexpr const char *textoAtivo = "Ativo";
inline constexpr const char *textoInativo = "Inativo";

// Messages.
QString msgFilialNaoSelecionada();    // "A Filial não foi selecionada."
QString msgFilialDuplicada();         // "A Filial selecionada já existe nas configurações, …"
QString msgClassificacaoIncompleta(); // "Obrigatório preenchimento dos campos referentes a …"
QString msgSemRegistrosFilial();      // "Não há registros para esta filial!"

class FiliaisProduto {
public:
    // Sets `adodtsProdFilial` up (fields, branch label lookup, cached updates over
    // CE_PRODUTOS_FILIAL, the events below) and leaves it closed. The dataset must outlive
    // this object; the destructor closes it and removes its fields and events.
    FiliaisProduto(db::Database &db, db::Dataset &adodtsProdFilial,
                   ContextoFiliaisProduto contexto);
    ~FiliaisProduto();
    FiliaisProduto(const FiliaisProduto &) = delete;
    FiliaisProduto &operator=(const FiliaisProduto &) = delete;

    db::Database &database() const { return db_; }
    const ContextoFiliaisProduto &contexto() const { return contexto_; }
    bool produtoEditando() const;

    db::Dataset &adodtsProdFilial;
    // The branches of the current company, FILIAL = code, "-" and the corporate name.
    db::Dataset adodtsFilial;
    // The model product's rows, read by the copy.
    db::Dataset adodtsTempProdFilial;

    // Reopens the rows on the company's rows of the product by COD_FIL (pending changes are
    // dropped) and the branch list. Nothing when `produtoAberto` is false (no product dataset).
    void CarregaDadosFiliais(bool produtoAberto = true);

    // "Adicionar": while the product is being inserted or altered, appends a row with B2C off,
    // the product's situation, e-commerce unit 0 and no B2B stores (the row stays in insert
    // until the branch is chosen). False, doing nothing, otherwise.
    bool AdicionaFilial();

    // The branch rules of a post against what was kept when the row's edit began.
    bool ValidaFilial(QString &mensagem) const;
    // Branch codes of all rows, without moving (what the edit's beginning keeps).
    QList<int> ListaFiliaisCadastradas() const;

    // False when a row lacks its department, section, category/location or sub-category.
    bool ClassificacaoMercadologicaCompleta() const;

    // Writes a level's id on the current row (put into edit when browsing); a non-empty value
    // clears the levels below it, so no child stays under another parent.
    void DefineHierarquia(NivelHierarquia nivel, const QVariant &id);

    // "Situação Produto" changed on the current row (put into edit when browsing): SITUACAO
    // 'S' for "Ativo" and 'N' for "Inativo"; inactive stamps the server's date and time and the
    // user's nickname, active clears both. Nothing unless the product is being edited.
    void DefineSituacaoFilial(const QString &texto);

    // "OK" of the clear panel: every row of the typed branch loses its hierarchy (each posted).
    // No row (or an empty text): "Não há registros para esta filial!". Returns the rows changed.
    int LimpaClassificacaoFilial(const QString &codDiv);

    // Prepares a hierarchy lookup for the current row on `dm`'s list of that level.
    ListaHierarquia PreparaListaHierarquia(receipt::Tdm_compras2 &dm, NivelHierarquia nivel);
    // The dialog closed: the list again unfiltered, so every stored id finds its description.
    static void RestauraListaHierarquia(receipt::Tdm_compras2 &dm, NivelHierarquia nivel);
    // The lookup list of a level.
    static db::Dataset &listaHierarquia(receipt::Tdm_compras2 &dm, NivelHierarquia nivel);
    // The description of an id in the (unfiltered) list; empty when none.
    static QString DescricaoHierarquia(receipt::Tdm_compras2 &dm, NivelHierarquia nivel,
                                       const QVariant &id);
    // Writes the id of the list's current row (the dialog's choice).
    void EscolheHierarquia(receipt::Tdm_compras2 &dm, NivelHierarquia nivel);

    // The product copy: reading opens the model's rows; pouring appends one posted row per
    // model row for the current product. False when pouring found no rows.
    bool CopiaDadosFiliaisModelo(bool leitura, int modelo = 0);

    // VR_COMPRA's display format by QTD_CASAS_DECIM_CUST_REPOS (1 to 4; else "#,###0.000").
    static QString formatoCustoFilial(int casasDecimais);
    void AjustaFormatoCustoFilial(int casasDecimais);
    // The margin's caption by TIPO_CALC_VR_VENDA: "* Lucro %", "* MarkUp D", "* R$ Fixo".
    static QString legendaMargem(int tipoCalculo);

private:
    void antesDeEditar(bool inserindo);
    void antesDeGravar();
    void aoCriarRegistro();
    void emEdicao();

    db::Database &db_;
    ContextoFiliaisProduto contexto_;
    int filialEmEdicao_ = -1;
    QList<int> filiaisCadastradas_;
};

} // namespace tarvo::catalogue
