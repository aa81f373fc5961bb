#include "nfe/liberacao_nf_formulario.h"

#include "framework/core/messages.h"
#include "nfe/liberacao_nf.h"

namespace tarvo::nfe {

namespace {

QString comNumero(const char *passo, const NotaEmLiberacao &nota)
{
    return QString::fromLatin1(passo) + u' ' + QString::number(nota.numero);
}

FabricaFormularioNF &fabricaRegistrada()
{
    static FabricaFormularioNF fabrica = nullptr;
    return fabrica;
}

} // namespace

void FormularioNFGravado::abre() { chamadas << QStringLiteral("abre"); }
void FormularioNFGravado::iniciaNota(const NotaEmLiberacao &nota)
{
    pendentes << comNumero("inicia", nota);
}
void FormularioNFGravado::imprimeCorpo(const NotaEmLiberacao &nota)
{
    pendentes << comNumero("corpo", nota);
}
void FormularioNFGravado::imprimeParcelas(const NotaEmLiberacao &nota)
{
    pendentes << comNumero("parcelas", nota);
}
void FormularioNFGravado::imprimeFechamento(const NotaEmLiberacao &nota)
{
    pendentes << comNumero("fechamento", nota);
}
void FormularioNFGravado::terminaNota(const NotaEmLiberacao &nota)
{
    pendentes << comNumero("termina", nota);
}
void FormularioNFGravado::confirmaNota()
{
    chamadas << pendentes;
    pendentes.clear();
}
void FormularioNFGravado::descartaNota() { pendentes.clear(); }
void FormularioNFGravado::fecha(bool)
{
    chamadas << QStringLiteral("fecha");
    ++vezesFechado;
}

void registraFormularioNF(FabricaFormularioNF fabrica) { fabricaRegistrada() = fabrica; }

std::unique_ptr<FormularioNF> criaFormularioNF()
{
    if (FabricaFormularioNF fabrica = fabricaRegistrada())
        return fabrica();
    return std::make_unique<FormularioNFGravado>();
}

void MostraAvisosFormularioNF(FormularioNF &formulario)
{
    for (const QString &aviso : formulario.tomaAvisos())
        MensagemSistema(aviso, QStringLiteral("E"));
}

} // namespace tarvo::nfe
