#include "catalogue/product_picture.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"

#include <QBuffer>
#include <QSqlQuery>

namespace tarvo::catalogue {

namespace {

bool editando(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Insert || d.State() == db::DatasetState::Edit;
}

double valor(const db::Dataset &d, const char *campo)
{
    return d.FieldByName(QLatin1String(campo)).AsFloat();
}

} // namespace

void preparaImagemProduto(db::Dataset &imagem)
{
    imagem.setName(QStringLiteral("adodtsImagem"));
    imagem.setSql(QStringLiteral("SELECT COD_EMP, COD_PROD, COD_IMAGEM, IMAGEM"
                                 " FROM CE_PRODUTOS_IMAGENS WHERE COD_EMP = :pCOD_EMP"
                                 " AND COD_PROD = :pCOD_PROD AND COD_IMAGEM = 1"));
    imagem.setUpdateTable(QStringLiteral("CE_PRODUTOS_IMAGENS"));
    imagem.setKeyFields(QStringLiteral("COD_EMP;COD_PROD;COD_IMAGEM"));
}

bool CarregaImagemProduto(db::Dataset &imagem, int empresa, int produto)
{
    try {
        imagem.Close();
        imagem.ParamByName(QStringLiteral("pCOD_EMP")).SetAsInteger(empresa);
        imagem.ParamByName(QStringLiteral("pCOD_PROD")).SetAsInteger(produto);
        imagem.Open();
        return true;
    } catch (const Error &e) {
        const auto *dbError = dynamic_cast<const db::DbError *>(&e);
        MensagemSistema(QStringLiteral("Erro ao carregar a imagem do produto! Msg.Original: ") +
                            (dbError ? dbError->originalMessage() : e.message()),
                        QStringLiteral("E"));
        return false;
    }
}

bool ImagemTemConteudo(const db::Dataset &imagem)
{
    if (!imagem.Active() || imagem.IsEmpty())
        return false;
    return !imagem.FieldByName(QStringLiteral("IMAGEM")).Value().toByteArray().isEmpty();
}

QByteArray ImagemParaGravacao(const QImage &imagem)
{
    if (imagem.isNull())
        return {};
    QImage ajustada = imagem;
    if (imagem.width() > larguraMaximaImagemProduto || imagem.height() > alturaMaximaImagemProduto)
        ajustada = imagem.scaled(larguraMaximaImagemProduto, alturaMaximaImagemProduto,
                                 Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ajustada.save(&buffer, "PNG");
    return bytes;
}

bool DefineImagemProduto(db::Dataset &imagem, const QByteArray &conteudo, bool produtoEditando)
{
    if (!produtoEditando || !imagem.Active())
        return false;
    if (!editando(imagem)) {
        if (imagem.IsEmpty()) {
            if (conteudo.isEmpty())
                return false;
            imagem.Append();
        } else {
            imagem.Edit();
        }
    }
    if (conteudo.isEmpty())
        imagem.FieldByName(QStringLiteral("IMAGEM")).Clear();
    else
        imagem.FieldByName(QStringLiteral("IMAGEM")).SetValue(conteudo);
    return true;
}

void GravaImagemProduto(db::Dataset &imagem, int empresa, int produto)
{
    if (!imagem.Active() || !editando(imagem))
        return;
    const bool temConteudo =
        !imagem.FieldByName(QStringLiteral("IMAGEM")).Value().toByteArray().isEmpty();
    if (!temConteudo) {
        if (imagem.State() == db::DatasetState::Insert) {
            imagem.Cancel();
        } else {
            imagem.Cancel();
            imagem.Delete();
        }
        return;
    }
    if (imagem.State() == db::DatasetState::Insert) {
        imagem.FieldByName(QStringLiteral("COD_EMP")).SetAsInteger(empresa);
        imagem.FieldByName(QStringLiteral("COD_PROD")).SetAsInteger(produto);
        imagem.FieldByName(QStringLiteral("COD_IMAGEM")).SetAsInteger(codigoImagemProduto);
    }
    imagem.Post();
}

LayoutImagemProduto AjustaLayoutImagem(bool temConteudo)
{
    return temConteudo ? LayoutImagemProduto{190, 300} : LayoutImagemProduto{21, 714};
}

bool TeclaVolumeAceita(QChar tecla)
{
    return (tecla >= QLatin1Char('0') && tecla <= QLatin1Char('9')) || tecla == QLatin1Char('\b') ||
           tecla == QLatin1Char(',');
}

bool VolumeValido(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return true;
    try {
        TextoParaValor(t);
        return true;
    } catch (const ConversionError &) {
        return false;
    }
}

double PesoCubado(double largura, double comprimento, double altura, double fator)
{
    return ArredondaValor(largura * comprimento * altura * fator, 3);
}

std::optional<double> FatorCubagem(double pesoCubado, double largura, double comprimento,
                                   double altura)
{
    if (!(pesoCubado > 0 && comprimento > 0 && largura > 0 && altura > 0))
        return std::nullopt;
    return ArredondaValor(pesoCubado / (largura * comprimento * altura), 3);
}

bool CalculaPesoCubado(db::Dataset &produto)
{
    if (!editando(produto))
        return false;
    produto.FieldByName(QStringLiteral("PESO_CUBADO"))
        .SetAsFloat(PesoCubado(valor(produto, "LARGURA_PCUBADO"),
                               valor(produto, "COMPRIMENTO_PCUBADO"),
                               valor(produto, "ALTURA_PCUBADO"), valor(produto, "FATOR_PCUBADO")));
    return true;
}

bool CalculaFatorCubagem(db::Dataset &produto)
{
    if (!editando(produto))
        return false;
    const auto fator =
        FatorCubagem(valor(produto, "PESO_CUBADO"), valor(produto, "LARGURA_PCUBADO"),
                     valor(produto, "COMPRIMENTO_PCUBADO"), valor(produto, "ALTURA_PCUBADO"));
    if (!fator)
        return false;
    produto.FieldByName(QStringLiteral("FATOR_PCUBADO")).SetAsFloat(*fator);
    return true;
}

EstadoVasilhame AtualizaVasilhame(db::Database &db, db::Dataset &produto, int empresa,
                                  const QString &textoCodigo)
{
    EstadoVasilhame estado;
    bool numero = false;
    int codigo = textoCodigo.trimmed().toInt(&numero);
    if (!numero)
        codigo = 0;

    const QString unidade = produto.FieldByName(QStringLiteral("UNID")).AsString().trimmed();
    estado.caixaVisivel =
        db.scalar(QStringLiteral("SELECT EXIGE_VASILHAME FROM CE_UNIDADES WHERE COD_EMP = ?"
                                 " AND COD_UNID = ?"),
                  {empresa, unidade})
            .toString()
            .trimmed() == QLatin1String("S");

    QSqlQuery q = db.exec(QStringLiteral("SELECT P.DESCRICAO, U.VASILHAME FROM CE_PRODUTOS P"
                                         " INNER JOIN CE_UNIDADES U ON U.COD_EMP = P.COD_EMP"
                                         " AND U.COD_UNID = P.UNID"
                                         " WHERE P.COD_EMP = ? AND P.COD_PROD = ?"),
                          {empresa, codigo});
    const bool encontrado = q.next();
    const QString descricao = encontrado ? q.value(0).toString().trimmed() : QString();
    const bool unidadeVasilhame =
        encontrado && q.value(1).toString().trimmed() != QLatin1String("N");

    if (!editando(produto)) {
        estado.descricao = descricao;
        return estado;
    }
    db::Field &campo = produto.FieldByName(QStringLiteral("COD_PROD_VASILHAME"));
    if (encontrado && unidadeVasilhame) {
        estado.descricao = descricao;
        return estado;
    }
    if (encontrado) {
        MensagemSistema(QStringLiteral("A unidade do produto não possuí controle de vasilhame"),
                        QStringLiteral("I"));
        estado.focaCodigo = true;
    } else if (!textoCodigo.trimmed().isEmpty() && textoCodigo.trimmed() != QLatin1String("0")) {
        // Nothing typed (or 0) is no container, not an unknown one.
        MensagemSistema(QStringLiteral("Produto não encontrado"), QStringLiteral("I"));
        estado.focaCodigo = true;
    }
    if (!campo.IsNull())
        campo.Clear();
    return estado;
}

} // namespace tarvo::catalogue
