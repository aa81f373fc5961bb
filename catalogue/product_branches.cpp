#include "catalogue/product_branches.h"

#include "catalogue/product_ecommerce.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "receipt/tdm_compras2.h"

namespace tarvo::catalogue {

namespace {

using db::FieldType;

QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

struct ColunaFilial {
    const char *nome;
    FieldType tipo;
    int tamanho;
    int escala;
    const char *formato;
};

// The columns of CE_PRODUTOS_FILIAL as the rows carry them.
const QList<ColunaFilial> &colunasFilial()
{
    static const QList<ColunaFilial> colunas{
        {"COD_EMP", FieldType::Integer, 0, -1, ""},
        {"COD_FIL", FieldType::Integer, 0, -1, ""},
        {"COD_PROD", FieldType::Integer, 0, -1, ""},
        {"EST_MIN", FieldType::Numeric, 0, 3, "#,###0.000"},
        {"EST_MAX", FieldType::Numeric, 0, 3, "#,###0.000"},
        {"USUARIO_ALT", FieldType::String, 40, -1, ""},
        {"DATA_HORA_ALT", FieldType::DateTime, 0, -1, ""},
        {"VR_COMPRA", FieldType::Numeric, 0, 4, "#,###0.000"},
        {"LUCRO", FieldType::Numeric, 0, 2, "#,###0.000"},
        {"VR_VENDA", FieldType::Numeric, 0, 3, "#,###0.000"},
        {"ID_DEPTO", FieldType::Integer, 0, -1, ""},
        {"ID_SECAO", FieldType::Integer, 0, -1, ""},
        {"ID_LOCAL", FieldType::Integer, 0, -1, ""},
        {"ID_SUBCATEGORIA", FieldType::Integer, 0, -1, ""},
        {"HAB_ECOMM", FieldType::String, 1, -1, ""},
        {"UNID_ECOMM", FieldType::Integer, 0, -1, ""},
        {"DESCRICAO_ECOMM", FieldType::String, 60, -1, ""},
        {"DIAS_ENTREGA", FieldType::Integer, 0, -1, ""},
        {"GRUPO_ABC", FieldType::String, 1, -1, ""},
        {"FATURAMENTO_MEDIO", FieldType::Numeric, 0, 2, ""},
        {"DIAS_ESTOQUE", FieldType::Integer, 0, -1, ""},
        {"SITUACAO", FieldType::String, 1, -1, ""},
        {"DT_INATIVACAO", FieldType::DateTime, 0, -1, ""},
        {"USUARIO_INATIVACAO", FieldType::String, 60, -1, ""},
        {"B2B_LOJAS_HABILITADAS", FieldType::String, 50, -1, ""},
        {"B2B_LOJAS_HABILITADAS_COMBO", FieldType::String, 50, -1, ""},
    };
    return colunas;
}

QString selecaoFiliais()
{
    QStringList nomes;
    for (const ColunaFilial &c : colunasFilial())
        nomes.append(texto(c.nome));
    return QStringLiteral("SELECT ") + nomes.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM CE_PRODUTOS_FILIAL");
}

bool preenchido(const QVariant &valor)
{
    return !valor.isNull() && !valor.toString().trimmed().isEmpty();
}

bool acimaDeZero(const QVariant &valor)
{
    return !valor.isNull() && valor.toDouble() > 0;
}

bool editando(const db::Dataset &ds)
{
    return ds.State() == db::DatasetState::Edit || ds.State() == db::DatasetState::Insert;
}

const QList<NivelHierarquia> &niveis()
{
    static const QList<NivelHierarquia> todos{NivelHierarquia::Departamento, NivelHierarquia::Secao,
                                              NivelHierarquia::Local,
                                              NivelHierarquia::SubCategoria};
    return todos;
}

struct MensagensNivel {
    const char *semRequisito;
    const char *vazia;
};

MensagensNivel mensagensNivel(NivelHierarquia nivel)
{
    switch (nivel) {
    case NivelHierarquia::Departamento:
        return {"Não há Departamentos para serem selecionados! Escolha primeiro uma Filial!",
                "Não há Departamentos cadastrados para esta filial!"};
    case NivelHierarquia::Secao:
        return {"Não há Seções para serem selecionadas! Escolha primeiro um Departamento!",
                "Não há Seções cadastradas para esta filial e departamento!"};
    case NivelHierarquia::Local:
        return {"Não há Categorias/Locais para serem selecionados! Escolha primeiro uma Seção!",
                "Não há Categorias/Locais cadastradas para esta filial, departamento e seção!"};
    case NivelHierarquia::SubCategoria:
        break;
    }
    return {"Não há Sub-Categorias para serem selecionados! Escolha primeiro uma "
            "Categoria/Local!",
            "Não há Sub-Categorias cadastradas para esta filial, departamento, seção e "
            "categoria/local!"};
}

} // namespace

QString tabelaDadosFiliais()
{
    return QStringLiteral("CE_PRODUTOS_FILIAL");
}

QString campoHierarquia(NivelHierarquia nivel)
{
    switch (nivel) {
    case NivelHierarquia::Departamento:
        return QStringLiteral("ID_DEPTO");
    case NivelHierarquia::Secao:
        return QStringLiteral("ID_SECAO");
    case NivelHierarquia::Local:
        return QStringLiteral("ID_LOCAL");
    case NivelHierarquia::SubCategoria:
        break;
    }
    return QStringLiteral("ID_SUBCATEGORIA");
}

QString msgFilialNaoSelecionada()
{
    return QStringLiteral("A Filial não foi selecionada.");
}

QString msgFilialDuplicada()
{
    return QStringLiteral("A Filial selecionada já existe nas configurações, não é permitido "
                          "duplicar a Filial.");
}

QString msgClassificacaoIncompleta()
{
    return QStringLiteral("Obrigatório preenchimento dos campos referentes a Classificação "
                          "Mercadológica!");
}

QString msgSemRegistrosFilial()
{
    return QStringLiteral("Não há registros para esta filial!");
}

// ---------------------------------------------------------------- set-up

FiliaisProduto::FiliaisProduto(db::Database &db, db::Dataset &rows, ContextoFiliaisProduto contexto)
    : adodtsProdFilial(rows), adodtsFilial(db), adodtsTempProdFilial(db), db_(db),
      contexto_(std::move(contexto))
{
    adodtsFilial.setName(QStringLiteral("adodtsFilial"));
    adodtsFilial.addField(QStringLiteral("FILIAL"), FieldType::String, db::FieldKind::Data, 91);
    adodtsTempProdFilial.setName(QStringLiteral("adodtsTempProdFilial"));

    if (rows.Active())
        rows.Close();
    rows.clearFields();
    rows.setDatabase(&db);
    rows.setName(QStringLiteral("adodtsProdFilial"));
    for (const ColunaFilial &c : colunasFilial()) {
        db::Field &f =
            rows.addField(texto(c.nome), c.tipo, db::FieldKind::Data, c.tamanho, c.escala);
        f.SetDisplayFormat(texto(c.formato));
        f.SetVisible(false);
    }
    rows.FieldByName(QStringLiteral("COD_FIL")).SetDisplayLabel(QStringLiteral("Filial"));
    db::Field &filial = rows.addLookupField(QStringLiteral("FILIAL"), FieldType::String, 100,
                                            QStringLiteral("COD_FIL"), adodtsFilial,
                                            QStringLiteral("COD_DIV"), QStringLiteral("FILIAL"));
    filial.SetDisplayLabel(QStringLiteral("Filial"));
    // Only carries the inspector's cell in the grid.
    db::Field &detalhe =
        rows.addField(QStringLiteral("DETALHE"), FieldType::Integer, db::FieldKind::Calculated);
    detalhe.SetDisplayLabel(QStringLiteral("Informações"));
    detalhe.SetVisible(false);

    rows.BeforeEdit = [this](db::Dataset &) { antesDeEditar(false); };
    rows.BeforeInsert = [this](db::Dataset &) { antesDeEditar(true); };
    rows.OnNewRecord = [this](db::Dataset &) { aoCriarRegistro(); };
    rows.BeforePost = [this](db::Dataset &) { antesDeGravar(); };
    rows.setUpdateTable(tabelaDadosFiliais());
    rows.SetCachedUpdates(true);
    rows.setSql(selecaoFiliais() + QStringLiteral(" WHERE COD_PROD IS NULL"));
    rows.setParams({});
}

FiliaisProduto::~FiliaisProduto()
{
    // The rows' lookup points at the branch list, which goes with this object.
    if (adodtsProdFilial.Active())
        adodtsProdFilial.Close();
    adodtsProdFilial.BeforeEdit = nullptr;
    adodtsProdFilial.BeforeInsert = nullptr;
    adodtsProdFilial.OnNewRecord = nullptr;
    adodtsProdFilial.BeforePost = nullptr;
    adodtsProdFilial.clearFields();
}

bool FiliaisProduto::produtoEditando() const
{
    return contexto_.produtoEditando && contexto_.produtoEditando();
}

void FiliaisProduto::CarregaDadosFiliais(bool produtoAberto)
{
    if (!produtoAberto)
        return;
    const int empresa = contexto_.empresa ? contexto_.empresa() : 0;
    const int produto = contexto_.produto ? contexto_.produto() : 0;
    if (adodtsProdFilial.Active()) {
        if (editando(adodtsProdFilial))
            adodtsProdFilial.Cancel();
        adodtsProdFilial.CancelUpdates();
        adodtsProdFilial.Close();
    }
    adodtsProdFilial.setSql(selecaoFiliais() +
                            QStringLiteral(" WHERE COD_EMP = ? AND COD_PROD = ? ORDER BY COD_FIL"));
    adodtsProdFilial.setParams({empresa, produto});

    // The label's text is built here so both engines give the same "1-NAME".
    if (adodtsFilial.Active())
        adodtsFilial.Close();
    adodtsFilial.setSql(
        QStringLiteral("SELECT COD_EMP, COD_DIV, RAZAO_SOCIAL,"
                       " CAST(COD_DIV AS VARCHAR(10)) || '-' || COALESCE(RAZAO_SOCIAL, '')"
                       " AS FILIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"));
    adodtsFilial.setParams({empresa});
    adodtsFilial.Open();
    adodtsProdFilial.Open();
}

// ---------------------------------------------------------------- events

void FiliaisProduto::antesDeEditar(bool inserindo)
{
    filialEmEdicao_ =
        inserindo ? -1 : adodtsProdFilial.FieldByName(QStringLiteral("COD_FIL")).AsInteger();
    filiaisCadastradas_ = ListaFiliaisCadastradas();
}

void FiliaisProduto::aoCriarRegistro()
{
    if (!produtoEditando())
        return;
    adodtsProdFilial.FieldByName(QStringLiteral("EST_MIN")).SetValue(0);
    adodtsProdFilial.FieldByName(QStringLiteral("EST_MAX")).SetValue(0);
}

void FiliaisProduto::antesDeGravar()
{
    if (!produtoEditando() || !editando(adodtsProdFilial))
        return;
    QString mensagem;
    if (!ValidaFilial(mensagem)) {
        MensagemSistema(mensagem, QStringLiteral("I"));
        db::Abort();
    }
    adodtsProdFilial.FieldByName(QStringLiteral("DATA_HORA_ALT"))
        .SetValue(contexto_.agora ? contexto_.agora() : QDateTime::currentDateTime());
    adodtsProdFilial.FieldByName(QStringLiteral("USUARIO_ALT"))
        .SetValue(contexto_.nomeUsuario ? contexto_.nomeUsuario() : QString());
    if (adodtsProdFilial.State() == db::DatasetState::Insert) {
        adodtsProdFilial.FieldByName(QStringLiteral("COD_EMP"))
            .SetValue(contexto_.empresa ? contexto_.empresa() : 0);
        adodtsProdFilial.FieldByName(QStringLiteral("COD_PROD"))
            .SetValue(contexto_.produto ? contexto_.produto() : 0);
    }
    MontaLojasB2BHabilitadas(adodtsProdFilial, true);
}

QList<int> FiliaisProduto::ListaFiliaisCadastradas() const
{
    QList<int> codigos;
    if (!adodtsProdFilial.Active())
        return codigos;
    const db::Field &codFil = adodtsProdFilial.FieldByName(QStringLiteral("COD_FIL"));
    const int insercao = adodtsProdFilial.State() == db::DatasetState::Insert
                             ? adodtsProdFilial.currentViewRow()
                             : -1;
    for (int row = 0; row < adodtsProdFilial.viewRowCount(); ++row) {
        if (row == insercao)
            continue;
        codigos.append(adodtsProdFilial.valueAt(row, codFil).toInt());
    }
    return codigos;
}

bool FiliaisProduto::ValidaFilial(QString &mensagem) const
{
    mensagem.clear();
    const int codFil = adodtsProdFilial.FieldByName(QStringLiteral("COD_FIL")).AsInteger();
    if (codFil == 0) {
        mensagem = msgFilialNaoSelecionada();
        return false;
    }
    if (codFil != filialEmEdicao_ && filiaisCadastradas_.contains(codFil)) {
        mensagem = msgFilialDuplicada();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- operations

bool FiliaisProduto::AdicionaFilial()
{
    if (!produtoEditando() || !adodtsProdFilial.Active())
        return false;
    adodtsProdFilial.Append();
    adodtsProdFilial.FieldByName(QStringLiteral("HAB_ECOMM")).SetValue(QStringLiteral("N"));
    adodtsProdFilial.FieldByName(QStringLiteral("SITUACAO"))
        .SetValue(contexto_.situacaoProduto ? contexto_.situacaoProduto() : QString());
    LimpaDadosECommerceFilial(adodtsProdFilial);
    return true;
}

bool FiliaisProduto::ClassificacaoMercadologicaCompleta() const
{
    if (!adodtsProdFilial.Active())
        return true;
    for (int row = 0; row < adodtsProdFilial.viewRowCount(); ++row) {
        for (NivelHierarquia nivel : niveis()) {
            const QVariant id =
                adodtsProdFilial.valueAt(row, adodtsProdFilial.FieldByName(campoHierarquia(nivel)));
            if (!preenchido(id))
                return false;
        }
    }
    return true;
}

void FiliaisProduto::emEdicao()
{
    if (!editando(adodtsProdFilial))
        adodtsProdFilial.Edit();
}

void FiliaisProduto::DefineHierarquia(NivelHierarquia nivel, const QVariant &id)
{
    emEdicao();
    adodtsProdFilial.FieldByName(campoHierarquia(nivel)).SetValue(id);
    if (!preenchido(id))
        return;
    for (NivelHierarquia abaixo : niveis()) {
        if (int(abaixo) > int(nivel))
            adodtsProdFilial.FieldByName(campoHierarquia(abaixo)).Clear();
    }
}

void FiliaisProduto::DefineSituacaoFilial(const QString &texto)
{
    if (!produtoEditando() || !adodtsProdFilial.Active() || adodtsProdFilial.IsEmpty())
        return;
    emEdicao();
    const bool ativo = texto == QLatin1String(textoAtivo);
    if (!texto.isEmpty())
        adodtsProdFilial.FieldByName(QStringLiteral("SITUACAO"))
            .SetValue(ativo ? QStringLiteral("S") : QStringLiteral("N"));
    db::Field &data = adodtsProdFilial.FieldByName(QStringLiteral("DT_INATIVACAO"));
    db::Field &usuario = adodtsProdFilial.FieldByName(QStringLiteral("USUARIO_INATIVACAO"));
    if (ativo) {
        data.Clear();
        usuario.Clear();
    } else if (!texto.isEmpty()) {
        data.SetValue(db::DataHoraServidor(db_));
        usuario.SetValue(contexto_.apelidoUsuario ? contexto_.apelidoUsuario() : QString());
    }
}

int FiliaisProduto::LimpaClassificacaoFilial(const QString &codDiv)
{
    int alteradas = 0;
    const QString codigo = codDiv.trimmed();
    if (!codigo.isEmpty() && adodtsProdFilial.Active()) {
        const int filial = codigo.toInt();
        adodtsProdFilial.CheckBrowseMode();
        const db::Bookmark onde = adodtsProdFilial.GetBookmark();
        for (adodtsProdFilial.First(); !adodtsProdFilial.Eof(); adodtsProdFilial.Next()) {
            if (adodtsProdFilial.FieldByName(QStringLiteral("COD_FIL")).AsInteger() != filial)
                continue;
            adodtsProdFilial.Edit();
            for (NivelHierarquia nivel : niveis())
                adodtsProdFilial.FieldByName(campoHierarquia(nivel)).Clear();
            adodtsProdFilial.Post();
            ++alteradas;
        }
        if (adodtsProdFilial.BookmarkValid(onde))
            adodtsProdFilial.GotoBookmark(onde);
    }
    if (alteradas == 0)
        MensagemSistema(msgSemRegistrosFilial(), QStringLiteral("I"));
    return alteradas;
}

// ---------------------------------------------------------------- hierarchy lookups

db::Dataset &FiliaisProduto::listaHierarquia(receipt::Tdm_compras2 &dm, NivelHierarquia nivel)
{
    switch (nivel) {
    case NivelHierarquia::Departamento:
        return dm.adodtslckDeptos;
    case NivelHierarquia::Secao:
        return dm.adodtslckSecoes;
    case NivelHierarquia::Local:
        return dm.adodtslckLocais;
    case NivelHierarquia::SubCategoria:
        break;
    }
    return dm.adodtslckSubCategorias;
}

ListaHierarquia FiliaisProduto::PreparaListaHierarquia(receipt::Tdm_compras2 &dm,
                                                       NivelHierarquia nivel)
{
    const auto valor = [&](const QString &campo) {
        return adodtsProdFilial.Active() && !adodtsProdFilial.IsEmpty()
                   ? adodtsProdFilial.FieldByName(campo).AsInteger()
                   : 0;
    };
    // The branch, then each level above this one.
    QList<int> requisitos{valor(QStringLiteral("COD_FIL"))};
    for (NivelHierarquia acima : niveis()) {
        if (int(acima) < int(nivel))
            requisitos.append(valor(campoHierarquia(acima)));
    }
    const MensagensNivel mensagens = mensagensNivel(nivel);
    db::Dataset &lista = listaHierarquia(dm, nivel);
    if (requisitos.contains(0)) {
        MensagemSistema(texto(mensagens.semRequisito), QStringLiteral("I"));
        lista.Close();
        return ListaHierarquia::SemRequisito;
    }
    while (requisitos.size() < 4)
        requisitos.append(0);
    switch (nivel) {
    case NivelHierarquia::Departamento:
        dm.AbreDepartamentos(requisitos.at(0));
        break;
    case NivelHierarquia::Secao:
        dm.AbreSecoes(requisitos.at(0), requisitos.at(1));
        break;
    case NivelHierarquia::Local:
        dm.AbreLocais(requisitos.at(0), requisitos.at(1), requisitos.at(2));
        break;
    case NivelHierarquia::SubCategoria:
        dm.AbreSubCategorias(requisitos.at(0), requisitos.at(1), requisitos.at(2),
                             requisitos.at(3));
        break;
    }
    if (!lista.IsEmpty())
        return ListaHierarquia::Aberta;
    MensagemSistema(texto(mensagens.vazia), QStringLiteral("I"));
    emEdicao();
    for (NivelHierarquia abaixo : niveis()) {
        if (int(abaixo) >= int(nivel))
            adodtsProdFilial.FieldByName(campoHierarquia(abaixo)).Clear();
    }
    return ListaHierarquia::Vazia;
}

void FiliaisProduto::RestauraListaHierarquia(receipt::Tdm_compras2 &dm, NivelHierarquia nivel)
{
    switch (nivel) {
    case NivelHierarquia::Departamento:
        dm.AbreDepartamentos(0);
        break;
    case NivelHierarquia::Secao:
        dm.AbreSecoes(0, 0);
        break;
    case NivelHierarquia::Local:
        dm.AbreLocais(0, 0, 0);
        break;
    case NivelHierarquia::SubCategoria:
        dm.AbreSubCategorias(0, 0, 0, 0);
        break;
    }
}

QString FiliaisProduto::DescricaoHierarquia(receipt::Tdm_compras2 &dm, NivelHierarquia nivel,
                                            const QVariant &id)
{
    if (!preenchido(id))
        return {};
    db::Dataset &lista = listaHierarquia(dm, nivel);
    if (!lista.Active())
        return {};
    return lista
        .Lookup(campoHierarquia(nivel), {QString::number(id.toInt())}, QStringLiteral("DESCRICAO"))
        .toString();
}

void FiliaisProduto::EscolheHierarquia(receipt::Tdm_compras2 &dm, NivelHierarquia nivel)
{
    db::Dataset &lista = listaHierarquia(dm, nivel);
    if (!lista.Active() || lista.IsEmpty())
        return;
    DefineHierarquia(nivel, lista.FieldByName(campoHierarquia(nivel)).AsInteger());
}

// ---------------------------------------------------------------- copy from a model

bool FiliaisProduto::CopiaDadosFiliaisModelo(bool leitura, int modelo)
{
    db::Dataset &temp = adodtsTempProdFilial;
    if (leitura) {
        if (temp.Active())
            temp.Close();
        temp.setSql(selecaoFiliais() +
                    QStringLiteral(" WHERE COD_EMP = ? AND COD_PROD = ? ORDER BY COD_FIL"));
        temp.setParams({contexto_.empresa ? contexto_.empresa() : 0, modelo});
        temp.Open();
        return true;
    }
    if (!temp.Active() || temp.IsEmpty() || !adodtsProdFilial.Active())
        return false;
    const auto modeloValor = [&](const char *nome) {
        return temp.FieldByName(texto(nome)).Value();
    };
    const auto copia = [&](const char *nome) {
        adodtsProdFilial.FieldByName(texto(nome)).SetValue(modeloValor(nome));
    };
    for (temp.First(); !temp.Eof(); temp.Next()) {
        adodtsProdFilial.Append();
        copia("COD_EMP");
        copia("COD_FIL");
        adodtsProdFilial.FieldByName(QStringLiteral("COD_PROD"))
            .SetValue(contexto_.produto ? contexto_.produto() : 0);
        for (const char *nome :
             {"EST_MIN", "EST_MAX", "VR_COMPRA", "LUCRO", "VR_VENDA", "SITUACAO"})
            copia(nome);
        for (const char *nome : {"ID_DEPTO", "ID_SECAO", "ID_LOCAL", "ID_SUBCATEGORIA",
                                 "DIAS_ENTREGA", "DIAS_ESTOQUE"}) {
            if (acimaDeZero(modeloValor(nome)))
                copia(nome);
        }
        if (preenchido(modeloValor("GRUPO_ABC")))
            copia("GRUPO_ABC");
        adodtsProdFilial.Post();
    }
    return true;
}

// ---------------------------------------------------------------- formats and captions

QString FiliaisProduto::formatoCustoFilial(int casasDecimais)
{
    switch (casasDecimais) {
    case 1:
        return QStringLiteral("#,#0.0");
    case 2:
        return QStringLiteral("#,##0.00");
    case 3:
        return QStringLiteral("#,###0.000");
    case 4:
        return QStringLiteral("#,###0.0000");
    default:
        return QStringLiteral("#,###0.000");
    }
}

void FiliaisProduto::AjustaFormatoCustoFilial(int casasDecimais)
{
    adodtsProdFilial.FieldByName(QStringLiteral("VR_COMPRA"))
        .SetDisplayFormat(formatoCustoFilial(casasDecimais));
}

QString FiliaisProduto::legendaMargem(int tipoCalculo)
{
    switch (tipoCalculo) {
    case 1:
        return QStringLiteral("* MarkUp D");
    case 2:
        return QStringLiteral("* R$ Fixo");
    default:
        return QStringLiteral("* Lucro %");
    }
}

} // namespace tarvo::catalogue
